/*
 * Declares the GTK backend. It owns the platform options, the shared web context and the stored
 * menu bar, and keeps a non-owning pointer to the host that run sets. running_ and exit_code_
 * record whether the loop is live and the code it ended with.
 */
#pragma once
// The Linux backend: GTK 3 windows with WebKitGTK web views.

#include <optional>

#include "gtk/web_context.hpp"
#include "shell/backend.hpp"

namespace shell::gtk {

class GtkBackend final : public Backend {
  public:
    explicit GtkBackend(PlatformOptions options) : options_(std::move(options)) {}

    int run(BackendHost& host) override;
    bool post_exit(int code) override;
    Result<std::unique_ptr<Window>> create_window(const WindowSpec& definition,
                                                  const WebViewSetup& setup) override;
    Status set_app_menu(const MenuBar& bar) override;
    Result<std::unique_ptr<NativeTray>> create_tray(const TrayIconSpec& definition) override;

  private:
    static gboolean on_loop_ready(gpointer self);
    void set_default_icon(const Icon& icon);
    void show_app_menu(class GtkShellWindow& window);

    PlatformOptions options_;
    BackendHost* host_ = nullptr;
    std::optional<WebContext> web_context_;
    std::optional<MenuBar> app_menu_;
    bool running_ = false;
    bool default_icon_set_ = false;
    int exit_code_ = 0;
    // Last serial handed to a tray; 0 means none has been created yet.
    int tray_serial_ = 0;
};

}  // namespace shell::gtk
