// Delivery on a freedesktop.org desktop: addresses through GIO's default handlers (they read
// mimeapps.list and pass the address as one argument, no shell), notifications over the
// org.freedesktop.Notifications interface with an asynchronous call and a timeout.

#include <gio/gio.h>

#include <memory>
#include <utility>

#include "glib/gobject_ptr.hpp"
#include "services/desktop_delivery.hpp"

namespace shell::services {
namespace {

// Used as the Notify call's timeout: with no answer by then, the call finishes with an error, and
// that error is what the page hears.
constexpr int kNotifyTimeoutMs = 5000;

// Outcomes arrive in C callbacks: nothing may unwind out of them.
void report(const Delivered& done, Status outcome) noexcept {
    // A throw from done would have to unwind through GLib's C frames, so it is swallowed here.
    try {
        done(std::move(outcome));
    } catch (...) {
        // The page's reply settles when its owner goes.
    }
}

// A heap box that carries the callback through GLib's gpointer. release() hands ownership to GLib,
// and the completion callback takes it back into a unique_ptr, so it is freed once, after
// reporting.
struct PendingLaunch {
    Delivered done;
};

void on_launched(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingLaunch> pending(static_cast<PendingLaunch*>(data));
    GError* raw_error = nullptr;
    const gboolean ok = g_app_info_launch_default_for_uri_finish(result, &raw_error);
    glib::GErrorPtr error(raw_error);
    report(pending->done, ok ? success() : Status(Error{glib::error_text(error.get())}));
}

struct PendingNotification {
    Delivered done;
    glib::GObjectPtr<GDBusConnection> connection;
    GVariant* parameters = nullptr;  // floating until the call takes it

    // Frees the still-floating parameters when the bus lookup failed and the call never took them.
    // ref_sink then unref is what releases a floating reference.
    ~PendingNotification() {
        if (parameters) {
            g_variant_unref(g_variant_ref_sink(parameters));
        }
    }
};

void on_notified(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingNotification> pending(static_cast<PendingNotification*>(data));
    GError* raw_error = nullptr;
    GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw_error);
    glib::GErrorPtr error(raw_error);
    if (answer) {
        g_variant_unref(answer);
        report(pending->done, success());
    } else {
        report(pending->done, Error{glib::error_text(error.get())});
    }
}

// Second step of a notification. The connection is kept in pending so that it outlives the call
// until on_notified runs. On failure, returning destroys pending, and with it the unused
// parameters.
void on_bus(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingNotification> pending(static_cast<PendingNotification*>(data));
    GError* raw_error = nullptr;
    pending->connection = glib::adopt(g_bus_get_finish(result, &raw_error));
    glib::GErrorPtr error(raw_error);
    if (!pending->connection) {
        report(pending->done, Error{"no session bus: " + glib::error_text(error.get())});
        return;
    }
    // Cleared from pending so the destructor does not free what g_dbus_connection_call now
    // consumes.
    GVariant* parameters = std::exchange(pending->parameters, nullptr);
    GDBusConnection* connection = pending->connection.get();
    // The expected reply type "(u)" is the notification id; an answer of any other type finishes
    // as an error.
    g_dbus_connection_call(connection, "org.freedesktop.Notifications",
                           "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                           "Notify", parameters, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
                           kNotifyTimeoutMs, nullptr, &on_notified, pending.release());
}

}  // namespace

void open_with_default_handler(const std::string& address, Delivered done) {
    auto pending = std::make_unique<PendingLaunch>(PendingLaunch{std::move(done)});
    g_app_info_launch_default_for_uri_async(address.c_str(), nullptr, nullptr, &on_launched,
                                            pending.release());
}

void show_desktop_notification(const DesktopNotification& notification, Delivered done) {
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    auto pending = std::make_unique<PendingNotification>();
    pending->done = std::move(done);
    // The Notify arguments in order: sender as application name, replaces id 0 for a new
    // notification, no icon, summary, body, no actions, empty hints, and -1 for the server's
    // default expiry.
    pending->parameters = g_variant_new("(susssas@a{sv}i)", notification.sender.c_str(), 0u, "",
                                        notification.title.c_str(), notification.body.c_str(),
                                        nullptr, g_variant_builder_end(&hints), -1);
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, &on_bus, pending.release());
}

}  // namespace shell::services
