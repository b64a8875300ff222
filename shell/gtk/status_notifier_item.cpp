/*
 * Publishes a tray icon as a StatusNotifierItem on the session bus and tells its owner whether a
 * host is showing it. The constructor converts the icon and starts an asynchronous bus lookup.
 * Once connected, the item object and its dbusmenu are exported, a per-item name is requested and
 * the watcher's name is watched. Registration happens only once the name is owned and the watcher
 * is present, and the watcher's IsStatusNotifierHostRegistered property then decides the shown
 * state. Host method calls become TrayEvent and menu callbacks, and one cancellable aborts both
 * kinds of pending asynchronous call when the item is destroyed.
 */
#include "gtk/status_notifier_item.hpp"

#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>
#include <unistd.h>

#include <cstdio>

namespace shell::gtk {
namespace {

constexpr char kItemPath[] = "/StatusNotifierItem";
constexpr char kMenuPath[] = "/StatusNotifierItem/Menu";
constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";
constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kWatcherInterface[] = "org.kde.StatusNotifierWatcher";
// Key under which each dbusmenu item keeps its own copy of its MenuItem id, read back in
// on_menu_item_activated.
constexpr char kMenuItemIdKey[] = "shell-menu-item-id";
constexpr int kCallTimeoutMs = 5000;

// Introspection data handed to register_object; GDBus checks incoming calls and property reads
// against it before the vtable handlers see them.
constexpr char kIntrospection[] = R"xml(
<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// A null result leaves connected() without an object id, so the item reports itself not shown.
GDBusInterfaceInfo* item_interface_info() {
    // Parsed once and kept for the life of the process.
    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    return node ? g_dbus_node_info_lookup_interface(node, kItemInterface) : nullptr;
}

// A floating empty a(iiay) value, used for every pixmap property that has no image; the enclosing
// variant or GDBus takes ownership of it.
GVariant* empty_pixmaps() {
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
}

// Cancellation only comes from the destructor, so callbacks that see it must return without
// touching the freed item.
bool cancelled(const GError* error) {
    return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

// Callbacks from GLib must not let anything unwind into C.
template <class F>
void guarded(F&& f) noexcept {
    // Owner callbacks run inside GLib signal and D-Bus handlers, so any exception is logged to
    // stderr and dropped here.
    try {
        f();
    } catch (...) {
        std::fprintf(stderr, "varnelo: a tray event could not be delivered\n");
    }
}

// Builds a released-button click at the coordinates the host sent; rect is left unset because
// these method calls carry no icon geometry.
TrayEvent click(MouseButton button, gint x, gint y) {
    TrayEvent event;
    event.kind = TrayEvent::Kind::Click;
    event.button = button;
    // Hosts call only once the button is released; there is no press to report.
    event.state = ButtonState::Up;
    event.position = Point{static_cast<double>(x), static_cast<double>(y)};
    return event;
}

}  // namespace

// The bus name joins the process id and the serial, e.g. pid 4321 and serial 2 give
// "org.kde.StatusNotifierItem-4321-2", so each icon in each process owns a distinct name; app_id_
// falls back to "shell" when no program name is set.
StatusNotifierItem::StatusNotifierItem(const TrayIconSpec& definition, int serial,
                                       Callbacks callbacks)
    : callbacks_(std::move(callbacks)),
      bus_name_("org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" +
                std::to_string(serial)),
      app_id_(g_get_prgname() ? g_get_prgname() : "shell"),
      item_is_menu_(definition.menu_on_left_click),
      menu_(definition.menu),
      cancellable_(g_cancellable_new()) {
    // The icon is used only when its RGBA buffer holds exactly width × height × 4 bytes, e.g. 1024
    // for 16×16; otherwise argb_ stays empty and IconPixmap is sent as an empty array.
    if (definition.icon && definition.icon->width > 0 && definition.icon->height > 0 &&
        definition.icon->rgba.size() ==
            static_cast<std::size_t>(definition.icon->width) * definition.icon->height * 4) {
        icon_width_ = definition.icon->width;
        icon_height_ = definition.icon->height;
        argb_.resize(definition.icon->rgba.size());
        // Each pixel's bytes rotate from R,G,B,A to A,R,G,B, e.g. (10,20,30,255) becomes
        // (255,10,20,30).
        for (std::size_t i = 0; i < definition.icon->rgba.size(); i += 4) {
            argb_[i + 0] = definition.icon->rgba[i + 3];
            argb_[i + 1] = definition.icon->rgba[i + 0];
            argb_[i + 2] = definition.icon->rgba[i + 1];
            argb_[i + 3] = definition.icon->rgba[i + 2];
        }
    }
    // Asynchronous: a slow or missing session bus never holds up start-up.
    g_bus_get(G_BUS_TYPE_SESSION, cancellable_.get(), &StatusNotifierItem::on_bus, this);
}

// Cancelling first makes the pending bus lookup and watcher calls return early. Then every
// registration that carries this as user data is removed, so no later GLib callback can reach the
// freed object.
StatusNotifierItem::~StatusNotifierItem() {
    g_cancellable_cancel(cancellable_.get());
    if (menu_root_) {
        // Each menu item was connected with this as data; removing those handlers keeps a later
        // activation from reaching a destroyed item.
        for (GList* node = dbusmenu_menuitem_get_children(menu_root_.get()); node;
             node = node->next) {
            g_signal_handlers_disconnect_by_data(node->data, this);
        }
    }
    if (watcher_watch_id_) {
        g_bus_unwatch_name(watcher_watch_id_);
    }
    if (name_owner_id_) {
        g_bus_unown_name(name_owner_id_);
    }
    if (bus_ && watcher_signal_id_) {
        g_dbus_connection_signal_unsubscribe(bus_.get(), watcher_signal_id_);
    }
    if (bus_ && object_id_) {
        g_dbus_connection_unregister_object(bus_.get(), object_id_);
    }
}

// A missing bus means no host can ever show the icon, so the owner hears false at once.
void StatusNotifierItem::on_bus(GObject*, GAsyncResult* result, gpointer data) {
    GError* raw = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &raw);
    glib::GErrorPtr error(raw);
    if (cancelled(error.get())) {
        return;  // the item is gone
    }
    auto* self = static_cast<StatusNotifierItem*>(data);
    if (!bus) {
        self->set_shown(false);
        return;
    }
    self->connected(bus);
}

void StatusNotifierItem::connected(GDBusConnection* bus) {
    // Adopts the reference returned by g_bus_get_finish.
    bus_ = glib::adopt(bus);

    GError* raw = nullptr;
    // GDBus keeps this pointer for the life of the registration, hence static; there is no setter
    // because every property is read-only.
    static const GDBusInterfaceVTable vtable = {
        &StatusNotifierItem::on_method_call, &StatusNotifierItem::on_get_property, nullptr, {}};
    // The object is exported before the name is requested, so it already exists when the watcher
    // or a host first looks at it; if export fails nothing else is set up.
    object_id_ = g_dbus_connection_register_object(bus, kItemPath, item_interface_info(), &vtable,
                                                   this, nullptr, &raw);
    glib::GErrorPtr error(raw);
    if (!object_id_) {
        set_shown(false);
        return;
    }

    // The menu, over the dbusmenu protocol; hosts draw it themselves on the right button.
    menu_server_ = glib::adopt(dbusmenu_server_new(kMenuPath));
    auto root = glib::adopt(dbusmenu_menuitem_new());
    // Each menu entry becomes a child of an unlabelled root, with its id duplicated into the item
    // and freed together with it.
    for (const MenuItem& item : menu_) {
        auto child = glib::adopt(dbusmenu_menuitem_new());
        dbusmenu_menuitem_property_set(child.get(), DBUSMENU_MENUITEM_PROP_LABEL,
                                       item.label.c_str());
        dbusmenu_menuitem_property_set_bool(child.get(), DBUSMENU_MENUITEM_PROP_ENABLED,
                                            item.enabled);
        g_object_set_data_full(G_OBJECT(child.get()), kMenuItemIdKey, g_strdup(item.id.c_str()),
                               g_free);
        g_signal_connect(child.get(), DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                         G_CALLBACK(&StatusNotifierItem::on_menu_item_activated), this);
        dbusmenu_menuitem_child_append(root.get(), child.get());
    }
    dbusmenu_server_set_root(menu_server_.get(), root.get());
    // Kept beside the server so the destructor can walk the children and disconnect them.
    menu_root_ = std::move(root);

    // Subscribes to every signal from the watcher's object; on_watcher_signal keeps only the
    // host-change ones.
    watcher_signal_id_ = g_dbus_connection_signal_subscribe(
        bus, kWatcherName, kWatcherInterface, nullptr, kWatcherPath, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &StatusNotifierItem::on_watcher_signal, this, nullptr);
    // Name ownership and the watcher watch complete asynchronously and in either order; both
    // callbacks call register_with_watcher, which proceeds only when both flags are set.
    name_owner_id_ = g_bus_own_name_on_connection(
        bus, bus_name_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE, &StatusNotifierItem::on_name_acquired,
        &StatusNotifierItem::on_name_lost, this, nullptr);
    watcher_watch_id_ = g_bus_watch_name_on_connection(
        bus, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE, &StatusNotifierItem::on_watcher_appeared,
        &StatusNotifierItem::on_watcher_vanished, this, nullptr);
}

void StatusNotifierItem::on_name_acquired(GDBusConnection*, const gchar*, gpointer data) {
    auto* self = static_cast<StatusNotifierItem*>(data);
    self->name_owned_ = true;
    self->register_with_watcher();
}

// Without its name the item cannot be reached, so it is reported hidden; acquiring the name again
// triggers a fresh registration.
void StatusNotifierItem::on_name_lost(GDBusConnection*, const gchar*, gpointer data) {
    auto* self = static_cast<StatusNotifierItem*>(data);
    self->name_owned_ = false;
    self->set_shown(false);
}

void StatusNotifierItem::on_watcher_appeared(GDBusConnection*, const gchar*, const gchar*,
                                             gpointer data) {
    auto* self = static_cast<StatusNotifierItem*>(data);
    self->watcher_present_ = true;
    self->register_with_watcher();
}

// When the watcher goes away the item is hidden; if a watcher appears later, on_watcher_appeared
// registers again.
void StatusNotifierItem::on_watcher_vanished(GDBusConnection*, const gchar*, gpointer data) {
    auto* self = static_cast<StatusNotifierItem*>(data);
    self->watcher_present_ = false;
    self->set_shown(false);
}

void StatusNotifierItem::register_with_watcher() {
    // Covers both arrival orders: whichever of the name and the watcher comes second does the
    // registering.
    if (!name_owned_ || !watcher_present_) {
        return;
    }
    g_dbus_connection_call(bus_.get(), kWatcherName, kWatcherPath, kWatcherInterface,
                           "RegisterStatusNotifierItem", g_variant_new("(s)", bus_name_.c_str()),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, cancellable_.get(),
                           &StatusNotifierItem::on_registered, this);
}

// The reply carries nothing to inspect. A failed or timed-out registration hides the item, and
// success leads on to the host query, because being registered does not mean any host draws the
// item.
void StatusNotifierItem::on_registered(GObject* bus, GAsyncResult* result, gpointer data) {
    GError* raw = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &raw);
    glib::GErrorPtr error(raw);
    if (cancelled(error.get())) {
        return;
    }
    auto* self = static_cast<StatusNotifierItem*>(data);
    if (!reply) {
        self->set_shown(false);
        return;
    }
    g_variant_unref(reply);
    self->query_host_state();
}

void StatusNotifierItem::query_host_state() {
    // Watcher signals can arrive after the name or the watcher is lost; asking then would be
    // pointless.
    if (!name_owned_ || !watcher_present_) {
        return;
    }
    g_dbus_connection_call(
        bus_.get(), kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", kWatcherInterface, "IsStatusNotifierHostRegistered"),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, cancellable_.get(),
        &StatusNotifierItem::on_host_state, this);
}

// The property arrives wrapped in a variant; anything other than a boolean true counts as no host.
// The final check drops an answer that outlived the name or the watcher: if the watcher vanished
// while Get was pending, the result is false.
void StatusNotifierItem::on_host_state(GObject* bus, GAsyncResult* result, gpointer data) {
    GError* raw = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &raw);
    glib::GErrorPtr error(raw);
    if (cancelled(error.get())) {
        return;
    }
    auto* self = static_cast<StatusNotifierItem*>(data);
    bool hosted = false;
    if (reply) {
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        hosted =
            g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
        g_variant_unref(value);
        g_variant_unref(reply);
    }
    self->set_shown(hosted && self->watcher_present_ && self->name_owned_);
}

// A host-change signal says that a host came or went but not whether any remain, so the property
// is read again rather than trusted from the signal.
void StatusNotifierItem::on_watcher_signal(GDBusConnection*, const gchar*, const gchar*,
                                           const gchar*, const gchar* signal, GVariant*,
                                           gpointer data) {
    auto* self = static_cast<StatusNotifierItem*>(data);
    const std::string name = signal;
    if (name == "StatusNotifierHostRegistered" || name == "StatusNotifierHostUnregistered") {
        self->query_host_state();
    }
}

// shown_ starts empty, so the first value, true or false, always differs and is reported; after
// that only changes are, e.g. false, false, true reports false then true.
void StatusNotifierItem::set_shown(bool shown) {
    // The first answer is always reported: until then the owner does not know either way.
    if (shown_ == shown) {
        return;
    }
    shown_ = shown;
    if (callbacks_.shown_by_host) {
        guarded([&] { callbacks_.shown_by_host(shown); });
    }
}

void StatusNotifierItem::on_method_call(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                        const gchar* method, GVariant* parameters,
                                        GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<StatusNotifierItem*>(data);
    const std::string name = method;
    gint x = 0;
    gint y = 0;
    // Only these three methods carry (ii); Scroll's (is) would not match the format, so it is left
    // undecoded.
    if (name == "Activate" || name == "SecondaryActivate" || name == "ContextMenu") {
        g_variant_get(parameters, "(ii)", &x, &y);
    }
    // Answer first: the host must not wait for what the application does.
    g_dbus_method_invocation_return_value(invocation, nullptr);

    // Activate maps to the left button, SecondaryActivate to the middle and ContextMenu to the
    // right; with item_is_menu_ a left click also asks the owner for its menu.
    if (name == "Activate") {
        guarded([&] { self->callbacks_.pointer(click(MouseButton::Left, x, y)); });
        if (self->item_is_menu_ && self->callbacks_.context_menu) {
            guarded([&] { self->callbacks_.context_menu(); });
        }
    } else if (name == "SecondaryActivate") {
        guarded([&] { self->callbacks_.pointer(click(MouseButton::Middle, x, y)); });
    } else if (name == "ContextMenu") {
        guarded([&] { self->callbacks_.pointer(click(MouseButton::Right, x, y)); });
        if (self->callbacks_.context_menu) {
            guarded([&] { self->callbacks_.context_menu(); });
        }
    }
    // Scroll: nothing to do.
}

// Returns the floating variant to GDBus, which consumes it; a null return with the error set fails
// the read.
GVariant* StatusNotifierItem::on_get_property(GDBusConnection*, const gchar*, const gchar*,
                                              const gchar*, const gchar* property, GError** error,
                                              gpointer data) {
    GVariant* value = static_cast<StatusNotifierItem*>(data)->property(property);
    if (!value) {
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
    }
    return value;
}

// Builds a new value on each read; apart from Id, the icon and ItemIsMenu, every answer is fixed.
GVariant* StatusNotifierItem::property(const std::string& name) const {
    if (name == "Category") {
        return g_variant_new_string("ApplicationStatus");
    }
    if (name == "Id") {
        return g_variant_new_string(app_id_.c_str());
    }
    if (name == "Status") {
        return g_variant_new_string("Active");
    }
    if (name == "Title" || name == "IconThemePath" || name == "IconName" ||
        name == "OverlayIconName" || name == "AttentionIconName" || name == "AttentionMovieName") {
        return g_variant_new_string("");
    }
    if (name == "WindowId") {
        return g_variant_new_int32(0);
    }
    if (name == "IconPixmap") {
        if (argb_.empty()) {
            return empty_pixmaps();
        }
        // Copies argb_ into a byte array and wraps it as the single (width, height, bytes) entry,
        // e.g. (16, 16, 1024 bytes); "@ay" takes the floating bytes value.
        GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb_.data(), argb_.size(),
                                                    sizeof(std::uint8_t));
        GVariant* pixmap = g_variant_new("(ii@ay)", icon_width_, icon_height_, bytes);
        return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), &pixmap, 1);
    }
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") {
        return empty_pixmaps();
    }
    if (name == "ToolTip") {
        // No tooltip: empty icon name, no pixmaps, empty title and text.
        return g_variant_new("(s@a(iiay)ss)", "", empty_pixmaps(), "", "");
    }
    if (name == "ItemIsMenu") {
        return g_variant_new_boolean(item_is_menu_);
    }
    if (name == "Menu") {
        // Points the host at the dbusmenu server exported in connected().
        return g_variant_new_object_path(kMenuPath);
    }
    return nullptr;
}

void StatusNotifierItem::on_menu_item_activated(DbusmenuMenuitem* item, guint, gpointer data) {
    auto* self = static_cast<StatusNotifierItem*>(data);
    // Reads back the id stored in connected(); an item without one reports nothing.
    const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), kMenuItemIdKey));
    if (id && self->callbacks_.menu_item) {
        guarded([&] { self->callbacks_.menu_item(id); });
    }
}

}  // namespace shell::gtk
