/*
 * Runs two tray icons side by side from one TrayIconSpec: an XEmbed icon and a StatusNotifierItem,
 * with the XEmbed icon hidden whenever the item's host reports showing it. Both send pointer
 * events to pointer(), which reports each one to the host under id_. For an XEmbed left-button
 * release, when the definition asks for it, pointer() also pops up the shared GTK menu. Items
 * chosen from the D-Bus item's own menu go straight to the host as menu events.
 */
#include "gtk/gtk_tray.hpp"

#include "gtk/gtk_menu.hpp"

G_GNUC_BEGIN_IGNORE_DEPRECATIONS  // positioning at a GtkStatusIcon needs gtk_menu_popup

    namespace shell::gtk {
    namespace {

    // Nothing when the picture cannot be used: the icon is then built without an image.
    glib::GObjectPtr<GdkPixbuf> pixbuf_from(const std::optional<OwnedIcon>& icon) {
        // The buffer must hold exactly width × height RGBA pixels at four bytes each, so a 16×16
        // icon needs 1024 bytes; any other length, or a zero or negative side, gives no image.
        if (!icon || icon->width <= 0 || icon->height <= 0 ||
            icon->rgba.size() != static_cast<std::size_t>(icon->width) * icon->height * 4) {
            return nullptr;
        }
        // g_bytes_new copies the pixels, and the pixbuf keeps its own reference to the bytes, so
        // dropping ours below leaves the pixbuf valid.
        GBytes* bytes = g_bytes_new(icon->rgba.data(), icon->rgba.size());
        auto pixbuf = glib::adopt(gdk_pixbuf_new_from_bytes(
            bytes, GDK_COLORSPACE_RGB, TRUE, 8, icon->width, icon->height, icon->width * 4));
        g_bytes_unref(bytes);
        return pixbuf;
    }

    }  // namespace

    GtkTray::GtkTray(const TrayIconSpec& definition, int serial, BackendHost& host)
        : id_("tray-" + std::to_string(serial)),
          host_(host),
          menu_on_left_click_(definition.menu_on_left_click) {
        // ref_sink takes the floating menu as our own reference; the destructor's unref balances
        // it after destroying the menu.
        menu_ = GTK_WIDGET(g_object_ref_sink(gtk_menu_new()));
        append_menu_items(GTK_MENU_SHELL(menu_), definition.menu, host_);
        gtk_widget_show_all(menu_);

        auto pixbuf = pixbuf_from(definition.icon);
        // The callbacks capture this, so both icons must be gone before the tray; the destructor
        // resets them first.
        xembed_ = std::make_unique<XEmbedTrayIcon>(
            pixbuf.get(),
            XEmbedTrayIcon::Callbacks{
                [this](const TrayEvent& event) { pointer(event, true); },
                [this](guint button, guint32 time) { popup_menu(button, time, true); }});

        StatusNotifierItem::Callbacks callbacks;
        callbacks.pointer = [this](const TrayEvent& event) { pointer(event, false); };
        callbacks.menu_item = [this](const std::string& id) { host_.on_menu_event(id); };
        // A context-menu request from the D-Bus host has no button or position to go by, so the
        // menu opens unpositioned with button 0.
        callbacks.context_menu = [this] { popup_menu(0, GDK_CURRENT_TIME, false); };
        // The XEmbed icon stands in whenever no host shows the item.
        callbacks.shown_by_host = [this](bool shown) { xembed_->set_visible(!shown); };
        item_ = std::make_unique<StatusNotifierItem>(definition, serial, std::move(callbacks));
    }

    GtkTray::~GtkTray() {
        // item_ goes before xembed_ because its shown_by_host callback reaches into xembed_.
        item_.reset();
        xembed_.reset();
        gtk_widget_destroy(menu_);
        g_object_unref(menu_);
    }

    // Every event reaches the host first; the popup decision only adds to that.
    void GtkTray::pointer(const TrayEvent& event, bool from_xembed) {
        host_.on_tray_event(id_, event);
        const bool left_release = event.kind == TrayEvent::Kind::Click &&
                                  event.button == MouseButton::Left &&
                                  event.state == ButtonState::Up;
        // A D-Bus host that wants the menu on the left button says so itself (ItemIsMenu).
        if (from_xembed && menu_on_left_click_ && left_release) {
            popup_menu(GDK_BUTTON_PRIMARY, gtk_get_current_event_time(), true);
        }
    }

    // Positioning at the XEmbed icon uses the status icon's own menu positioner; otherwise GTK
    // places the menu near the pointer.
    void GtkTray::popup_menu(guint button, guint32 time, bool at_xembed_icon) {
        if (at_xembed_icon) {
            gtk_menu_popup(GTK_MENU(menu_), nullptr, nullptr, gtk_status_icon_position_menu,
                           xembed_->native(), button, time);
        } else {
            gtk_menu_popup(GTK_MENU(menu_), nullptr, nullptr, nullptr, nullptr, button, time);
        }
    }

}  // namespace shell::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
