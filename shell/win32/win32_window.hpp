/*
 * Declares the window object the backend creates. The constructor is private, so every instance
 * comes from create, which makes the native window, sizes it and attaches the web view. The object
 * owns its web view, menu and accelerator handles and the frame saved for full screen, and holds
 * only a reference to the backend.
 */
#pragma once
// A top-level Win32 window with its web view.

#include <windows.h>

#include <memory>
#include <string>

#include "shell/backend.hpp"
#include "shell/window.hpp"
#include "win32/handles.hpp"
#include "win32/web_view.hpp"

namespace shell::win32 {

class Win32Backend;

class Win32Window final : public Window {
  public:
    static Result<std::unique_ptr<Win32Window>> create(Win32Backend& backend,
                                                       const WindowSpec& definition,
                                                       const WebViewSetup& setup);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    const std::string& label() const override { return definition_.label; }
    Status show() override;
    Status hide() override;
    Status unminimize() override;
    Status set_focus() override;
    Result<bool> is_fullscreen() override;
    Status set_fullscreen(bool fullscreen) override;
    Status close() override;
    Status eval_script(std::string_view script) override;

    Result<std::string> title() override;
    Status set_title(std::string_view title) override;
    Status minimize() override;
    Status maximize() override;
    Status unmaximize() override;
    Result<bool> is_maximized() override;
    Result<bool> is_minimized() override;
    Result<bool> is_visible() override;
    Result<bool> is_focused() override;
    Result<double> scale_factor() override;
    Result<Size> inner_size() override;
    Result<Size> outer_size() override;
    Result<Point> inner_position() override;
    Result<Point> outer_position() override;

    // Null once the native window has been destroyed, whether by the system or by the destructor.
    HWND hwnd() const { return hwnd_; }
    // Shows this bar (with its accelerators) as the window's menu.
    Status set_menu_bar(const MenuBar& bar);
    // Runs the window's accelerators on a key message; true when one took it.
    bool translate_accelerator(MSG& message);

    static void register_class(HINSTANCE instance);

  private:
    Win32Window(Win32Backend& backend, WindowSpec definition);

    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    Status check_alive() const;
    void place_and_show();
    void layout_web_view();
    RECT frame_for_client(double width, double height, UINT dpi) const;

    // A reference, so the backend must outlive every window it creates.
    Win32Backend& backend_;
    WindowSpec definition_;
    // Set in WM_NCCREATE and cleared in WM_DESTROY or the destructor; each public call checks it
    // before use.
    HWND hwnd_ = nullptr;
    std::unique_ptr<WebView> web_view_;
    MenuHandle menu_;
    AcceleratorHandle accelerators_;
    // Turns true in place_and_show; until then show only sets show_when_placed_.
    bool placed_ = false;
    bool show_when_placed_ = true;
    // Full screen: the window's frame and placement before it, restored exactly after.
    bool fullscreen_ = false;
    LONG_PTR saved_style_ = 0;
    LONG_PTR saved_ex_style_ = 0;
    WINDOWPLACEMENT saved_placement_{};
};

}  // namespace shell::win32
