#pragma once
// The tray icon on Linux: a StatusNotifierItem while a host shows one, an XEmbed icon
// otherwise, switching as hosts come and go. Having neither never fails start-up.

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "gtk/status_notifier_item.hpp"
#include "gtk/xembed_tray_icon.hpp"
#include "shell/backend.hpp"

namespace shell::gtk {

class GtkTray final : public NativeTray {
  public:
    GtkTray(const TrayIconSpec& definition, int serial, BackendHost& host);
    ~GtkTray() override;
    GtkTray(const GtkTray&) = delete;
    GtkTray& operator=(const GtkTray&) = delete;

    const std::string& id() const override { return id_; }

  private:
    void pointer(const TrayEvent& event, bool from_xembed);
    void popup_menu(guint button, guint32 time, bool at_xembed_icon);

    std::string id_;
    BackendHost& host_;
    bool menu_on_left_click_ = false;
    GtkWidget* menu_ = nullptr;  // our reference, from ref_sink
    std::unique_ptr<XEmbedTrayIcon> xembed_;
    std::unique_ptr<StatusNotifierItem> item_;
};

}  // namespace shell::gtk
