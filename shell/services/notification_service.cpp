// The "notification" page service: desktop notifications over the freedesktop.org
// notification interface, sent asynchronously so that a daemon that never answers costs the
// page a rejected promise and the window nothing.

#include <gio/gio.h>

#include <memory>
#include <string>

#include "glib/gobject_ptr.hpp"
#include "shell/app.hpp"
#include "shell/services.hpp"

namespace shell {
namespace {

constexpr int kNotifyTimeoutMs = 5000;
constexpr std::string_view kWindowsPlaceholder = "__VARNELO_IS_WINDOWS__";

// Replaces the page's Notification API with one backed by the service. The permission is the
// script's own: it starts at "default" and only the script can change it.
constexpr std::string_view kNotificationScript = R"js((function () {
    'use strict';
    var api = window.VarneloDesktop;
    var invoke = api ? api.invoke : function () {
        return Promise.reject(new Error('the shell is not reachable from this document'));
    };
    var isWindows = __VARNELO_IS_WINDOWS__;
    var permission = 'default';
    var mayChangePermission = false;

    function setPermission(value) {
        mayChangePermission = true;
        Notification.permission = value;
        mayChangePermission = false;
    }

    function isPermissionGranted() {
        if (isWindows) {
            return Promise.resolve(permission === 'granted');
        }
        return invoke('notification.is_permission_granted', null);
    }

    function Notification(title, options) {
        var settings = options || {};
        settings.title = title;
        Object.freeze(settings);
        invoke('notification.notify', {options: settings});
    }

    Notification.requestPermission = function () {
        return invoke('notification.request_permission', null).then(function (answer) {
            setPermission(answer === 'prompt' || answer === 'prompt-with-rationale'
                ? 'default' : answer);
            return answer;
        });
    };

    Object.defineProperty(Notification, 'permission', {
        enumerable: true,
        get: function () { return permission; },
        set: function (value) {
            if (!mayChangePermission) {
                throw new Error('Readonly property');
            }
            permission = value;
        }
    });

    window.Notification = Notification;

    isPermissionGranted().then(function (granted) {
        setPermission(granted ? 'granted' : 'denied');
    });
})();
)js";

constexpr std::string_view kApiSection = R"js((function () {
    'use strict';
    var api = window.VarneloDesktop;
    if (!api || Object.prototype.hasOwnProperty.call(api, 'notification')) {
        return;
    }
    var invoke = api.invoke;
    Object.defineProperty(api, 'notification', {enumerable: true, value: Object.freeze({
        notify: function (options) { return invoke('notification.notify', {options: options}); },
        requestPermission: function () { return invoke('notification.request_permission', null); },
        isPermissionGranted: function () {
            return invoke('notification.is_permission_granted', null);
        }
    })});
})();
)js";

std::string with_platform(std::string_view script) {
    std::string text(script);
    // This script always takes the Windows branch: permission is kept by the page itself.
    if (const auto at = text.find(kWindowsPlaceholder); at != std::string::npos) {
        text.replace(at, kWindowsPlaceholder.size(), "true");
    }
    return text;
}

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
    NotificationService() : document_script_(with_platform(kNotificationScript)) {}

    std::string_view name() const override { return "notification"; }
    std::string_view document_script() const override { return document_script_; }
    std::string_view api_section_script() const override { return kApiSection; }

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
    return kApiSection;
}

}  // namespace shell
