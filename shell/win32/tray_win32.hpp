#pragma once
// A notification-area icon (Shell_NotifyIconW, version 4 behaviour), owned by a hidden window
// that receives its pointer events and shows its context menu.

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>

#include "shell/backend.hpp"
#include "win32/handles.hpp"

namespace shell::win32 {

class Win32Backend;

class Win32Tray final : public NativeTray {
  public:
    static Result<std::unique_ptr<Win32Tray>> create(Win32Backend& backend,
                                                     const TrayIconSpec& definition);
    ~Win32Tray() override;
    Win32Tray(const Win32Tray&) = delete;
    Win32Tray& operator=(const Win32Tray&) = delete;

    const std::string& id() const override { return id_; }

    // A balloon notification from this icon.
    Status show_balloon(std::string_view title, std::string_view text);

    static void register_class(HINSTANCE instance);

  private:
    Win32Tray(Win32Backend& backend, std::string id, bool menu_on_left_click);

    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    bool add_icon();
    void pointer_event(UINT event, POINT position);
    void show_menu(POINT position);
    NOTIFYICONDATAW base_data() const;

    Win32Backend& backend_;
    std::string id_;
    bool menu_on_left_click_;
    HWND hwnd_ = nullptr;
    IconHandle icon_;
    MenuHandle menu_;
    std::wstring tooltip_;
    bool added_ = false;
};

}  // namespace shell::win32
