#pragma once
// The Win32 backend: a message loop on the main thread, top-level windows with their web
// views, the application's menu bar with its accelerators, and notification-area icons.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/backend.hpp"
#include "win32/menu_win32.hpp"

namespace shell::win32 {

class Win32Window;
class Win32Tray;

class Win32Backend final : public Backend {
  public:
    explicit Win32Backend(PlatformOptions options);
    ~Win32Backend() override;

    int run(BackendHost& host) override;
    bool post_exit(int code) override;
    Result<std::unique_ptr<Window>> create_window(const WindowSpec& definition,
                                                  const WebViewSetup& setup) override;
    Status set_app_menu(const MenuBar& bar) override;
    Result<std::unique_ptr<NativeTray>> create_tray(const TrayIconSpec& definition) override;

    // For the backend's windows and tray icons.
    MenuCommands& commands() { return commands_; }
    void menu_command(UINT command);
    void window_destroyed(const std::string& label);
    void page_message(PageMessage message);
    void tray_event(const std::string& tray_id, const TrayEvent& event);
    void set_window_icon(HWND window, const Icon& icon);
    void forget(Win32Window* window);
    void forget(Win32Tray* tray);
    // A tray icon of the application, for balloon notifications; nullptr when there is none.
    Win32Tray* any_tray() const { return trays_.empty() ? nullptr : trays_.front(); }

  private:
    bool translate_accelerator(MSG& message);

    PlatformOptions options_;
    BackendHost* host_ = nullptr;
    bool running_ = false;
    std::optional<int> exit_code_;
    MenuCommands commands_;
    std::optional<MenuBar> app_menu_;
    std::vector<Win32Window*> windows_;
    std::vector<Win32Tray*> trays_;
    IconHandle window_icon_;
};

}  // namespace shell::win32
