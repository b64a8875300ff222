// The "notification" page service: desktop notifications over the freedesktop.org
// notification interface, sent asynchronously so that a daemon that never answers costs the
// page a rejected promise and the window nothing.

#include <gio/gio.h>

#include <memory>
#include <string>

#include "glib/gobject_ptr.hpp"
#include "services/notification_scripts.hpp"
#include "shell/app.hpp"
#include "shell/services.hpp"

namespace shell {
namespace {

constexpr int kNotifyTimeoutMs = 5000;
struct PendingNotification {
    Reply reply;
    glib::GObjectPtr<GDBusConnection> connection;
    GVariant* parameters = nullptr;  // floating until the call takes it

    ~PendingNotification() {
        if (parameters) {
            g_variant_unref(g_variant_ref_sink(parameters));
        }
    }
};

template <class F>
void settle_guarded(F&& f) noexcept {
    try {
        f();
    } catch (...) {
        // The reply settles when its owner goes.
    }
}

void on_notified(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingNotification> pending(static_cast<PendingNotification*>(data));
    GError* raw_error = nullptr;
    GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw_error);
    glib::GErrorPtr error(raw_error);
    settle_guarded([&] {
        if (answer) {
            g_variant_unref(answer);
            pending->reply.resolve(nullptr);
        } else {
            pending->reply.reject("notification.notify: " + glib::error_text(error.get()));
        }
    });
}

void send_notify(std::unique_ptr<PendingNotification> pending) {
    GVariant* parameters = std::exchange(pending->parameters, nullptr);
    GDBusConnection* connection = pending->connection.get();
    g_dbus_connection_call(connection, "org.freedesktop.Notifications",
                           "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                           "Notify", parameters, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
                           kNotifyTimeoutMs, nullptr, &on_notified, pending.release());
}

void on_bus(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingNotification> pending(static_cast<PendingNotification*>(data));
    GError* raw_error = nullptr;
    pending->connection = glib::adopt(g_bus_get_finish(result, &raw_error));
    glib::GErrorPtr error(raw_error);
    if (!pending->connection) {
        settle_guarded([&] {
            pending->reply.reject("notification.notify: no session bus: " +
                                  glib::error_text(error.get()));
        });
        return;
    }
    send_notify(std::move(pending));
}

class NotificationService final : public PageService {
  public:
    NotificationService()
        : document_script_(
              notification_scripts::with_platform(notification_scripts::kNotificationScript)) {}

    std::string_view name() const override { return "notification"; }
    std::string_view document_script() const override { return document_script_; }
    std::string_view api_section_script() const override {
        return notification_scripts::kApiSection;
    }

    bool handle(ShellApp& app, ServiceCall& call) override {
        const std::string& op = call.operation;
        if (op == "request_permission") {
            call.reply.resolve("granted");
        } else if (op == "is_permission_granted") {
            call.reply.resolve(true);
        } else if (op == "notify") {
            notify(app, call);
        } else {
            return false;
        }
        return true;
    }

  private:
    static void notify(ShellApp& app, ServiceCall& call) {
        const nlohmann::json* options = call.args.is_object() && call.args.contains("options")
                                            ? &call.args["options"]
                                            : nullptr;
        if (!options || !options->is_object()) {
            call.reply.reject("notification.notify: argument 'options' must be an object");
            return;
        }
        auto title = options->find("title");
        auto body = options->find("body");
        if (title == options->end() || !title->is_string()) {
            call.reply.reject("notification.notify: the notification needs a title (a string)");
            return;
        }
        if (body != options->end() && !body->is_null() && !body->is_string()) {
            call.reply.reject("notification.notify: the body must be a string");
            return;
        }
        const std::string summary = title->get<std::string>();
        const std::string text =
            body != options->end() && body->is_string() ? body->get<std::string>() : "";
        const std::string sender = app.context().info.name;

        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        auto pending = std::make_unique<PendingNotification>();
        pending->reply = std::move(call.reply);
        pending->parameters =
            g_variant_new("(susssas@a{sv}i)", sender.c_str(), 0u, "", summary.c_str(), text.c_str(),
                          nullptr, g_variant_builder_end(&hints), -1);
        g_bus_get(G_BUS_TYPE_SESSION, nullptr, &on_bus, pending.release());
    }

    std::string document_script_;
};

}  // namespace

std::unique_ptr<PageService> make_notification_service() {
    return std::make_unique<NotificationService>();
}

std::string_view notification_api_section() {
    return notification_scripts::kApiSection;
}

}  // namespace shell
