/*
 * Wraps a GtkStatusIcon as an XEmbed tray icon and turns its signals into owner callbacks. The
 * icon starts hidden and the owner controls visibility through set_visible. Presses, double-clicks
 * and releases of the three main buttons become TrayEvents carrying the screen position and, when
 * GTK can give it, the icon's on-screen rectangle. "popup-menu" passes the button and time on to
 * the menu callback, and exceptions from any callback are logged and dropped.
 */
#include "gtk/xembed_tray_icon.hpp"

#include <cstdio>
#include <optional>

// GtkStatusIcon is the toolkit's XEmbed tray icon; it is deprecated in favour of D-Bus items,
// which is exactly what it stands in for here.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace shell::gtk {
namespace {

// icon_ is stored as a plain GObject, so every GTK call goes through this cast.
GtkStatusIcon* status_icon(const glib::GObjectPtr<GObject>& icon) {
    return GTK_STATUS_ICON(icon.get());
}

// Any other button number yields nullopt, and both button handlers then ignore the event.
std::optional<MouseButton> button_of(guint button) {
    switch (button) {
        case GDK_BUTTON_PRIMARY:
            return MouseButton::Left;
        case GDK_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case GDK_BUTTON_SECONDARY:
            return MouseButton::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The icon starts hidden and without a tooltip; every handler is connected with this as data,
// which the destructor relies on to remove them.
XEmbedTrayIcon::XEmbedTrayIcon(GdkPixbuf* icon, Callbacks callbacks)
    : callbacks_(std::move(callbacks)),
      icon_(G_OBJECT(icon ? gtk_status_icon_new_from_pixbuf(icon) : gtk_status_icon_new())) {
    GtkStatusIcon* native = status_icon(icon_);
    gtk_status_icon_set_visible(native, FALSE);
    gtk_status_icon_set_has_tooltip(native, FALSE);
    g_signal_connect(native, "button-press-event", G_CALLBACK(&XEmbedTrayIcon::on_button_press),
                     this);
    g_signal_connect(native, "button-release-event", G_CALLBACK(&XEmbedTrayIcon::on_button_release),
                     this);
    g_signal_connect(native, "popup-menu", G_CALLBACK(&XEmbedTrayIcon::on_popup_menu), this);
}

// native() hands the object out, so it may outlive this wrapper; its handlers must not keep
// pointing here.
XEmbedTrayIcon::~XEmbedTrayIcon() {
    g_signal_handlers_disconnect_by_data(icon_.get(), this);
    gtk_status_icon_set_visible(status_icon(icon_), FALSE);
}

void XEmbedTrayIcon::set_visible(bool visible) {
    gtk_status_icon_set_visible(status_icon(icon_), visible);
}

bool XEmbedTrayIcon::visible() const {
    return gtk_status_icon_get_visible(status_icon(icon_));
}

GObject* XEmbedTrayIcon::native() const {
    return icon_.get();
}

// Position is in root-window coordinates; rect is filled only when GTK returns geometry and
// otherwise keeps its default.
TrayEvent XEmbedTrayIcon::event_from(const GdkEventButton& button) const {
    TrayEvent event;
    event.position = Point{button.x_root, button.y_root};
    GdkRectangle area{};
    if (gtk_status_icon_get_geometry(status_icon(icon_), nullptr, &area, nullptr)) {
        event.rect = Rect{static_cast<double>(area.x), static_cast<double>(area.y),
                          static_cast<double>(area.width), static_cast<double>(area.height)};
    }
    return event;
}

void XEmbedTrayIcon::report(const TrayEvent& event) {
    try {
        if (callbacks_.pointer) {
            callbacks_.pointer(event);
        }
    } catch (...) {
        std::fprintf(stderr, "varnelo: a tray event could not be delivered\n");
    }
}

gboolean XEmbedTrayIcon::on_button_press(GObject*, GdkEventButton* button, gpointer data) {
    auto* self = static_cast<XEmbedTrayIcon*>(data);
    const auto which = button_of(button->button);
    if (!which) {
        return FALSE;
    }
    TrayEvent event = self->event_from(*button);
    event.button = *which;
    // GTK sends a plain press for each press and then an extra double-press event, so a double
    // click reports Click Down twice, then DoubleClick with state left unset; triple presses are
    // ignored.
    if (button->type == GDK_BUTTON_PRESS) {
        event.kind = TrayEvent::Kind::Click;
        event.state = ButtonState::Down;
    } else if (button->type == GDK_2BUTTON_PRESS) {
        event.kind = TrayEvent::Kind::DoubleClick;
    } else {
        return FALSE;
    }
    self->report(event);
    return FALSE;  // let the icon go on to "popup-menu"
}

gboolean XEmbedTrayIcon::on_button_release(GObject*, GdkEventButton* button, gpointer data) {
    auto* self = static_cast<XEmbedTrayIcon*>(data);
    const auto which = button_of(button->button);
    if (!which) {
        return FALSE;
    }
    TrayEvent event = self->event_from(*button);
    // Every release is reported as Click Up, including the release that ends a double click.
    event.kind = TrayEvent::Kind::Click;
    event.button = *which;
    event.state = ButtonState::Up;
    self->report(event);
    return FALSE;
}

void XEmbedTrayIcon::on_popup_menu(GObject*, guint button, guint time, gpointer data) {
    auto* self = static_cast<XEmbedTrayIcon*>(data);
    try {
        if (self->callbacks_.menu) {
            // Button and time come straight from the signal, so the owner can open its menu for
            // the event that asked for it.
            self->callbacks_.menu(button, time);
        }
    } catch (...) {
        std::fprintf(stderr, "varnelo: the tray menu could not be opened\n");
    }
}

}  // namespace shell::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
