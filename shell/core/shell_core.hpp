/*
 * Implements both sides of the application core. As ShellApp it serves the application's own
 * requests for windows, the menu bar, menu handlers, tray icons and exit. As BackendHost it
 * receives the backend's callbacks for startup, destroyed windows, menu, tray, window and page
 * events. Live windows are kept in a map keyed by label, while menu handlers and tray icons are
 * kept in lists.
 */
#pragma once
// The portable heart of the running application: owns the windows, menus, tray icons and
// handlers, and turns what a backend reports into calls of the application's handlers.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/app.hpp"
#include "shell/backend.hpp"

namespace shell {

class IpcBridge;

// Private inheritance keeps the BackendHost callbacks out of the public interface. Only ShellCore
// itself can hand *this to the backend as a BackendHost.
class ShellCore final : public ShellApp, private BackendHost {
  public:
    ShellCore(AppContext context, std::unique_ptr<Backend> backend,
              std::vector<std::unique_ptr<PageService>> services, SetupStep setup,
              CommandTable commands, std::function<std::optional<std::string>()> bundle_type = {});
    ~ShellCore() override;

    int run();

    // ShellApp
    Window* window(std::string_view label) override;
    void exit(int code) override;
    Result<std::optional<MenuBar>> set_app_menu(MenuBar bar) override;
    void add_menu_handler(MenuHandler handler) override;
    Result<TrayIcon*> add_tray_icon(TrayIconSpec definition, TrayIconHandler handler) override;
    const AppContext& context() const override { return context_; }

  private:
    // BackendHost
    void on_ready() override;
    void on_window_destroyed(const std::string& label) override;
    void on_menu_event(const std::string& id) override;
    void on_tray_event(const std::string& tray_id, const TrayEvent& event) override;
    void on_page_message(PageMessage message) override;
    void on_window_event(const std::string& label, const std::string& event,
                         const nlohmann::json& payload) override;
    void on_document_committed(const std::string& webview_label) override;

    Status create_configured_windows();
    WebViewSetup webview_setup() const;
    void fail_startup(const std::string& message);

    class CoreTrayIcon;

    AppContext context_;
    std::unique_ptr<Backend> backend_;
    std::vector<std::unique_ptr<PageService>> services_;
    SetupStep setup_;
    std::unique_ptr<IpcBridge> bridge_;

    // std::less<> makes the map transparent, so window(std::string_view) can look a label up
    // without first building a std::string.
    std::map<std::string, std::unique_ptr<Window>, std::less<>> windows_;
    // Windows already destroyed natively, kept until the current event has been handled.
    std::vector<std::unique_ptr<Window>> closed_windows_;
    std::optional<MenuBar> app_menu_;
    std::vector<MenuHandler> menu_handlers_;
    bool dispatching_menu_event_ = false;
    std::vector<std::unique_ptr<CoreTrayIcon>> tray_icons_;
    bool running_ = false;
};

}  // namespace shell
