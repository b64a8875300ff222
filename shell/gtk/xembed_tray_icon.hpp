#pragma once
// A tray icon for system trays that embed icons over XEmbed (no StatusNotifier host).

#include <gtk/gtk.h>

#include <functional>

#include "glib/gobject_ptr.hpp"
#include "shell/tray.hpp"

namespace shell::gtk {

class XEmbedTrayIcon {
  public:
    struct Callbacks {
        std::function<void(const TrayEvent&)> pointer;
        // The tray asks for the menu (right button, menu key); the arguments say how.
        std::function<void(guint button, guint32 time)> menu;
    };

    // Starts hidden.
    XEmbedTrayIcon(GdkPixbuf* icon, Callbacks callbacks);
    ~XEmbedTrayIcon();
    XEmbedTrayIcon(const XEmbedTrayIcon&) = delete;
    XEmbedTrayIcon& operator=(const XEmbedTrayIcon&) = delete;

    void set_visible(bool visible);
    bool visible() const;
    // For positioning a popup menu at the icon.
    GObject* native() const;

  private:
    static gboolean on_button_press(GObject*, GdkEventButton* event, gpointer self);
    static gboolean on_button_release(GObject*, GdkEventButton* event, gpointer self);
    static void on_popup_menu(GObject*, guint button, guint time, gpointer self);
    void report(const TrayEvent& event);
    TrayEvent event_from(const GdkEventButton& button) const;

    Callbacks callbacks_;
    glib::GObjectPtr<GObject> icon_;
};

}  // namespace shell::gtk
