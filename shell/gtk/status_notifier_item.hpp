#pragma once
// A tray icon as a StatusNotifierItem on the session bus: the item object, its menu exported
// over the dbusmenu protocol, and its registration with the StatusNotifierWatcher. It tells
// its owner whether a host currently shows it, so the owner can fall back to another icon.

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "glib/gobject_ptr.hpp"
#include "shell/menu.hpp"
#include "shell/tray.hpp"

typedef struct _DbusmenuServer DbusmenuServer;
typedef struct _DbusmenuMenuitem DbusmenuMenuitem;

namespace shell::gtk {

class StatusNotifierItem {
  public:
    struct Callbacks {
        std::function<void(const TrayEvent&)> pointer;  // Activate and friends
        std::function<void(const std::string&)> menu_item;
        std::function<void()> context_menu;  // the host asks the item to show its menu
        std::function<void(bool)> shown_by_host;
    };

    StatusNotifierItem(const TrayIconSpec& definition, int serial, Callbacks callbacks);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    const std::string& bus_name() const { return bus_name_; }

  private:
    static void on_bus(GObject*, GAsyncResult* result, gpointer self);
    static void on_name_acquired(GDBusConnection*, const gchar*, gpointer self);
    static void on_name_lost(GDBusConnection*, const gchar*, gpointer self);
    static void on_watcher_appeared(GDBusConnection*, const gchar*, const gchar* owner,
                                    gpointer self);
    static void on_watcher_vanished(GDBusConnection*, const gchar*, gpointer self);
    static void on_watcher_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                  const gchar* signal, GVariant*, gpointer self);
    static void on_registered(GObject* bus, GAsyncResult* result, gpointer self);
    static void on_host_state(GObject* bus, GAsyncResult* result, gpointer self);
    static void on_method_call(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar* method, GVariant* parameters,
                               GDBusMethodInvocation* invocation, gpointer self);
    static GVariant* on_get_property(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                     const gchar* property, GError** error, gpointer self);
    static void on_menu_item_activated(DbusmenuMenuitem* item, guint timestamp, gpointer self);

    void connected(GDBusConnection* bus);
    void register_with_watcher();
    void query_host_state();
    void set_shown(bool shown);
    GVariant* property(const std::string& name) const;

    Callbacks callbacks_;
    std::string bus_name_;
    std::string app_id_;
    std::vector<std::uint8_t> argb_;  // IconPixmap: ARGB32, network byte order
    int icon_width_ = 0, icon_height_ = 0;
    bool item_is_menu_ = false;
    std::vector<MenuItem> menu_;

    glib::GObjectPtr<GCancellable> cancellable_;
    glib::GObjectPtr<GDBusConnection> bus_;
    glib::GObjectPtr<DbusmenuServer> menu_server_;
    glib::GObjectPtr<DbusmenuMenuitem> menu_root_;
    guint object_id_ = 0;
    guint name_owner_id_ = 0;
    guint watcher_watch_id_ = 0;
    guint watcher_signal_id_ = 0;
    bool name_owned_ = false;
    bool watcher_present_ = false;
    std::optional<bool> shown_;
};

}  // namespace shell::gtk
