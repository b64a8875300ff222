/*
 * Creates and drives a top-level Win32 window that hosts one web view. create builds the native
 * window with the spec's styles, sizes its client area, attaches the web view, and posts a private
 * message so that placement and first show happen later on the message loop. window_proc routes
 * messages to the owning object through the pointer kept in the window's user data, and handle
 * refits the web view on resize, enforces the min and max client sizes and forwards menu commands
 * to the backend. The public calls first check that the native window still exists and return an
 * error if it does not. Teardown can start from the system, where WM_DESTROY clears hwnd_ and the
 * user data, or from the owner, where the destructor detaches the user data before destroying;
 * either way no further events reach the object.
 */
#include "win32/win32_window.hpp"

#include <algorithm>

#include "win32/dpi.hpp"
#include "win32/menu_win32.hpp"
#include "win32/wide_text.hpp"
#include "win32/win32_backend.hpp"

namespace shell::win32 {
namespace {

// register_class registers this class name and create makes every window with it, so the two must
// agree.
constexpr wchar_t kClassName[] = L"VarneloWindow";
// WS_CLIPCHILDREN keeps the frame's own painting from drawing over the child web view.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_APPWINDOW;
// Posted at creation: the window is placed and shown once the code that created it (the
// setup step, which adds the menu bar) has returned, so its frame includes the menu bar.
constexpr UINT kPlaceAndShow = WM_APP + 1;

// Caps at max first, then raises to min, so min wins when the two conflict: with min 800 and max
// 600, a value of 1000 becomes 600 and then 800.
double clamp_size(double value, const std::optional<double>& min,
                  const std::optional<double>& max) {
    if (max) {
        value = std::min(value, *max);
    }
    if (min) {
        value = std::max(value, *min);
    }
    return value;
}

}  // namespace

// Must run before create, because CreateWindowExW finds the window procedure and cursor through
// kClassName.
void Win32Window::register_class(HINSTANCE instance) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = &Win32Window::window_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Adding one to a system colour index is how Win32 accepts a system colour in place of a brush
    // handle.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = kClassName;
    RegisterClassExW(&window_class);
}

// show_when_placed_ starts from the spec's visible flag; show and hide can change it before
// place_and_show runs.
Win32Window::Win32Window(Win32Backend& backend, WindowSpec definition)
    : backend_(backend),
      definition_(std::move(definition)),
      show_when_placed_(definition_.visible) {}

Result<std::unique_ptr<Win32Window>> Win32Window::create(Win32Backend& backend,
                                                         const WindowSpec& definition,
                                                         const WebViewSetup& setup) {
    auto title = to_wide(definition.title);
    if (!title) {
        return Error{"window title: " + title.error().message};
    }
    // The object exists before the native window because its address is passed as creation data,
    // which window_proc stores during WM_NCCREATE.
    std::unique_ptr<Win32Window> window(new Win32Window(backend, definition));
    DWORD style = kStyle;
    // A window without a thick frame cannot be resized by dragging, so the maximise box is removed
    // as well, since maximising would also resize it.
    if (!definition.resizable) {
        style &= ~WS_THICKFRAME;
    }
    if (!definition.maximizable || !definition.resizable) {
        style &= ~WS_MAXIMIZEBOX;
    }
    if (!definition.minimizable) {
        style &= ~WS_MINIMIZEBOX;
    }
    // The CW_USEDEFAULT size and position are temporary: the size is set below and the position in
    // place_and_show.
    HWND hwnd = CreateWindowExW(kExStyle, kClassName, title->c_str(), style, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                GetModuleHandleW(nullptr), window.get());
    // Returning here destroys the object; its destructor calls DestroyWindow only if hwnd_ was set
    // during creation.
    if (!hwnd) {
        return Error{"cannot create the window '" + definition.label + "' (error " +
                     std::to_string(GetLastError()) + ")"};
    }
    // Greying SC_CLOSE in the system menu also disables the caption's close button.
    if (!definition.closable) {
        EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    }
    if (setup.icon && setup.icon->valid()) {
        backend.set_window_icon(hwnd, *setup.icon);
    }
    // The client area is sized before the web view is made, so it starts at its final size.
    const UINT dpi = primary_monitor_dpi();
    // hwnd_ is set by now and no menu exists yet, so the frame uses the real style without a menu
    // bar; place_and_show recomputes it after the setup step may have added one.
    const RECT frame = window->frame_for_client(definition.width, definition.height, dpi);
    SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    WebViewEvents events;
    Win32Window* self = window.get();
    // The callbacks hold a raw pointer; the destructor and WM_DESTROY both reset web_view_ before
    // the rest of the object is torn down.
    events.page_message = [self](PageMessage message) {
        // Each page message is stamped with this window's label, which also stands in for the web
        // view's label when the message has none, so the backend can tell senders apart.
        message.caller.window_label = self->definition_.label;
        if (message.caller.webview_label.empty()) {
            message.caller.webview_label = self->definition_.label;
        }
        self->backend_.page_message(std::move(message));
    };
    events.accelerator_key = [self](const MSG& message) {
        // The copy turns the callback's const message into the mutable MSG that
        // TranslateAcceleratorW takes.
        MSG copy = message;
        return self->translate_accelerator(copy);
    };
    auto web_view = create_web_view(hwnd, definition, setup, std::move(events));
    if (!web_view) {
        return web_view.error();  // the destructor destroys the window
    }
    window->web_view_ = std::move(web_view).value();
    // Fits the web view to the client area that SetWindowPos sized above.
    window->layout_web_view();
    // place_and_show ignores this message if the window is already placed or was destroyed before
    // it arrived.
    PostMessageW(hwnd, kPlaceAndShow, 0, 0);
    return window;
}

Win32Window::~Win32Window() {
    // The window is taken off the backend's list first, so the backend no longer reaches it during
    // teardown.
    backend_.forget(this);
    // The web view goes before the native window it lives in.
    web_view_.reset();
    if (hwnd_) {
        // Torn down by its owner: no more events from this window.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        // With the user data already cleared, WM_DESTROY goes only to DefWindowProcW, so
        // window_destroyed is not reported when the owner tears the window down.
        HWND hwnd = std::exchange(hwnd_, nullptr);
        DestroyWindow(hwnd);
    }
    // The menu was handed to the window, which destroyed it with itself.
    menu_.release();
}

// Clamps the requested logical size to the spec's bounds, scales it to pixels at dpi, then grows
// it by the frame, the caption and, when present, the menu bar. Before a native window exists it
// uses kStyle and assumes no menu.
RECT Win32Window::frame_for_client(double width, double height, UINT dpi) const {
    const double client_width = clamp_size(width, definition_.min_width, definition_.max_width);
    const double client_height = clamp_size(height, definition_.min_height, definition_.max_height);
    const RECT client{0, 0, scale(client_width, dpi), scale(client_height, dpi)};
    const DWORD style = hwnd_ ? static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)) : kStyle;
    return window_rect_for_client(client, style, hwnd_ && GetMenu(hwnd_) != nullptr, kExStyle, dpi);
}

// Runs once, from the posted kPlaceAndShow.
void Win32Window::place_and_show() {
    if (!hwnd_ || placed_) {
        return;
    }
    placed_ = true;
    // Sizes are for the primary monitor, where the window opens.
    const UINT dpi = primary_monitor_dpi();
    const RECT frame = frame_for_client(definition_.width, definition_.height, dpi);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    int x = 0, y = 0;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // A position needs both x and y; with only one of them, the window is centred or keeps the
    // system's default position.
    if (definition_.x && definition_.y) {
        x = scale(*definition_.x, dpi);
        y = scale(*definition_.y, dpi);
    } else if (definition_.center) {
        // The outer rectangle centred in the primary monitor's work area, even where it is
        // larger than the work area: nothing shrinks or moves it into view.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& work = monitor.rcWork;
        // Example: with a work area 1920 pixels wide starting at 0 and a 1000 pixel frame, x =
        // 460; with a 2400 pixel frame, x = -240.
        x = work.left + ((work.right - work.left) - width) / 2;
        y = work.top + ((work.bottom - work.top) - height) / 2;
    } else {
        // Neither a position nor centring: SWP_NOMOVE keeps the CW_USEDEFAULT position the system
        // chose.
        flags |= SWP_NOMOVE;
    }
    SetWindowPos(hwnd_, nullptr, x, y, width, height, flags);
    // SW_SHOWMAXIMIZED also shows and activates the window, whatever show_when_placed_ says.
    if (definition_.maximized) {
        ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
    }
    // Full screen is entered after sizing, so the placement it saves and later restores is the
    // placed one.
    if (definition_.fullscreen) {
        (void)set_fullscreen(true);
    }
    if (show_when_placed_) {
        // Without focus, SW_SHOWNOACTIVATE shows the window without taking activation from the
        // current foreground window.
        ShowWindow(hwnd_, definition_.focus ? SW_SHOW : SW_SHOWNOACTIVATE);
        if (definition_.focus) {
            SetForegroundWindow(hwnd_);
        }
        if (web_view_) {
            web_view_->set_visible(true);
        }
    }
}

// Called on creation, on every WM_SIZE and after each full-screen change; the web view always gets
// the whole client rectangle.
void Win32Window::layout_web_view() {
    if (!web_view_ || !hwnd_) {
        return;
    }
    RECT client{};
    GetClientRect(hwnd_, &client);
    web_view_->set_bounds(client);
}

// IsWindow also catches a handle that was destroyed while hwnd_ still holds it.
Status Win32Window::check_alive() const {
    if (!hwnd_ || !IsWindow(hwnd_)) {
        return Error{"the window '" + definition_.label + "' is gone"};
    }
    return success();
}

Status Win32Window::show() {
    if (auto alive = check_alive(); !alive) {
        return alive;
    }
    // Before placement, show only records the request; the window appears when the posted message
    // runs place_and_show.
    if (!placed_) {
        show_when_placed_ = true;
        return success();
    }
    ShowWindow(hwnd_, SW_SHOW);
    if (web_view_) {
        web_view_->set_visible(true);
    }
    return success();
}

Status Win32Window::hide() {
    if (auto alive = check_alive(); !alive) {
        return alive;
    }
    // Clearing the flag makes a hide before placement stick, so place_and_show will not show the
    // window.
    show_when_placed_ = false;
    ShowWindow(hwnd_, SW_HIDE);
    if (web_view_) {
        web_view_->set_visible(false);
    }
    return success();
}

Status Win32Window::unminimize() {
    if (auto alive = check_alive(); !alive) {
        return alive;
    }
    if (IsIconic(hwnd_)) {
        ShowWindow(hwnd_, SW_RESTORE);
    }
    return success();
}

Status Win32Window::set_focus() {
    if (auto alive = check_alive(); !alive) {
        return alive;
    }
    if (!SetForegroundWindow(hwnd_)) {
        // Windows refuses to steal the foreground unless this process has the user's input.
        return Error{"the system refused to bring the window to the front"};
    }
    // The web view gets focus only after the window has actually come to the foreground.
    if (web_view_) {
        web_view_->focus();
    }
    return success();
}

Result<bool> Win32Window::is_fullscreen() {
    if (auto alive = check_alive(); !alive) {
        return alive.error();
    }
    return fullscreen_;
}

Status Win32Window::set_fullscreen(bool fullscreen) {
    if (auto alive = check_alive(); !alive) {
        return alive;
    }
    // Repeating the current state does nothing, so the state saved on entering full screen is
    // never overwritten.
    if (fullscreen == fullscreen_) {
        return success();
    }
    if (fullscreen) {
        // GetWindowPlacement requires length to be set before the call.
        saved_placement_.length = sizeof saved_placement_;
        if (!GetWindowPlacement(hwnd_, &saved_placement_)) {
            return Error{"cannot read the window's placement"};
        }
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (!GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
            return Error{"cannot find the window's monitor"};
        }
        // Styles are saved just before they change; the two failure returns above leave the window
        // untouched.
        saved_style_ = GetWindowLongPtrW(hwnd_, GWL_STYLE);
        saved_ex_style_ = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
        // Borderless on the whole monitor rectangle, taskbar included.
        SetWindowLongPtrW(hwnd_, GWL_STYLE, saved_style_ & ~(WS_CAPTION | WS_THICKFRAME));
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE,
                          saved_ex_style_ & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE |
                                              WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
        const RECT& area = monitor.rcMonitor;
        // SWP_FRAMECHANGED makes the system recompute the non-client area for the stripped styles,
        // and HWND_TOP raises the window over the others.
        SetWindowPos(hwnd_, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        fullscreen_ = true;
    } else {
        SetWindowLongPtrW(hwnd_, GWL_STYLE, saved_style_);
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, saved_ex_style_);
        // Back to the exact earlier placement, maximised or normal as it was.
        SetWindowPlacement(hwnd_, &saved_placement_);
        // No move or size, only SWP_FRAMECHANGED, so the restored styles take effect without
        // disturbing the placement just set.
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        fullscreen_ = false;
    }
    // The client area changed in both directions, so the web view is refitted.
    layout_web_view();
    return success();
}

Status Win32Window::close() {
    if (auto alive = check_alive(); !alive) {
        return alive;
    }
    // This triggers WM_DESTROY, which clears hwnd_ and reports to the backend; the object itself
    // stays until its owner deletes it.
    DestroyWindow(hwnd_);
    return success();
}

Status Win32Window::eval_script(std::string_view script) {
    if (auto alive = check_alive(); !alive) {
        return alive;
    }
    if (!web_view_) {
        return Error{"the window has no web view"};
    }
    return web_view_->eval_script(script);
}

Result<std::string> Win32Window::title() {
    if (auto alive = check_alive(); !alive) {
        return alive.error();
    }
    // The extra element leaves room for the terminating null that GetWindowTextW writes; resize
    // then trims the string to the count actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return to_utf8(text);
}

Status Win32Window::set_title(std::string_view title) {
    if (auto alive = check_alive(); !alive) {
        return alive;
    }
    auto wide = to_wide(title);
    if (!wide) {
        return wide.error();
    }
    if (!SetWindowTextW(hwnd_, wide->c_str())) {
        return Error{"cannot set the window title"};
    }
    return success();
}

Status Win32Window::minimize() {
    if (auto alive = check_alive(); !alive) {
        return alive;
    }
    ShowWindow(hwnd_, SW_MINIMIZE);
    return success();
}

Status Win32Window::maximize() {
    if (auto alive = check_alive(); !alive) {
        return alive;
    }
    ShowWindow(hwnd_, SW_MAXIMIZE);
    return success();
}

Status Win32Window::unmaximize() {
    if (auto alive = check_alive(); !alive) {
        return alive;
    }
    if (IsZoomed(hwnd_)) {
        ShowWindow(hwnd_, SW_RESTORE);
    }
    return success();
}

Result<bool> Win32Window::is_maximized() {
    if (auto alive = check_alive(); !alive) {
        return alive.error();
    }
    return IsZoomed(hwnd_) != FALSE;
}

Result<bool> Win32Window::is_minimized() {
    if (auto alive = check_alive(); !alive) {
        return alive.error();
    }
    return IsIconic(hwnd_) != FALSE;
}

Result<bool> Win32Window::is_visible() {
    if (auto alive = check_alive(); !alive) {
        return alive.error();
    }
    return IsWindowVisible(hwnd_) != FALSE;
}

Result<bool> Win32Window::is_focused() {
    if (auto alive = check_alive(); !alive) {
        return alive.error();
    }
    return GetForegroundWindow() == hwnd_;
}

Result<double> Win32Window::scale_factor() {
    if (auto alive = check_alive(); !alive) {
        return alive.error();
    }
    // 96 dpi is the 100% baseline, so 144 dpi gives 1.5.
    return dpi_for_window(hwnd_) / 96.0;
}

Result<Size> Win32Window::inner_size() {
    if (auto alive = check_alive(); !alive) {
        return alive.error();
    }
    RECT client{};
    GetClientRect(hwnd_, &client);
    // A client rectangle starts at 0,0, so right and bottom are its width and height in physical
    // pixels.
    return Size{static_cast<double>(client.right), static_cast<double>(client.bottom)};
}

Result<Size> Win32Window::outer_size() {
    if (auto alive = check_alive(); !alive) {
        return alive.error();
    }
    RECT frame{};
    GetWindowRect(hwnd_, &frame);
    return Size{static_cast<double>(frame.right - frame.left),
                static_cast<double>(frame.bottom - frame.top)};
}

Result<Point> Win32Window::inner_position() {
    if (auto alive = check_alive(); !alive) {
        return alive.error();
    }
    POINT origin{0, 0};
    // Client origin in screen coordinates: the top-left corner of the area inside the frame,
    // caption and menu bar.
    ClientToScreen(hwnd_, &origin);
    return Point{static_cast<double>(origin.x), static_cast<double>(origin.y)};
}

Result<Point> Win32Window::outer_position() {
    if (auto alive = check_alive(); !alive) {
        return alive.error();
    }
    RECT frame{};
    GetWindowRect(hwnd_, &frame);
    return Point{static_cast<double>(frame.left), static_cast<double>(frame.top)};
}

Status Win32Window::set_menu_bar(const MenuBar& bar) {
    if (auto alive = check_alive(); !alive) {
        return alive;
    }
    // Both the menu and its accelerators are built before SetMenu, so a failure in either leaves
    // the current menu and accelerators in place.
    auto menu = build_menu_bar(bar, backend_.commands());
    if (!menu) {
        return menu.error();
    }
    auto accelerators = build_accelerator_table(bar, backend_.commands());
    if (!accelerators) {
        return accelerators.error();
    }
    // Keep the client area's size: the menu bar lies outside it.
    RECT client{};
    // The size is read before SetMenu, which takes the bar's height out of the client area.
    GetClientRect(hwnd_, &client);
    if (!SetMenu(hwnd_, menu->get())) {
        return Error{"cannot show the menu bar"};
    }
    MenuHandle previous = std::exchange(menu_, std::move(menu).value());
    accelerators_ = std::move(accelerators).value();
    // Only a window in its normal state is regrown, so that its client area keeps the size it had
    // before the menu bar was added.
    if (!fullscreen_ && !IsZoomed(hwnd_) && !IsIconic(hwnd_)) {
        const RECT frame = window_rect_for_client(
            client, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), true,
            static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), dpi_for_window(hwnd_));
        SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    DrawMenuBar(hwnd_);
    return success();
}

// accelerators_ is empty until set_menu_bar succeeds, so no key is taken before then.
bool Win32Window::translate_accelerator(MSG& message) {
    return hwnd_ && accelerators_ && TranslateAcceleratorW(hwnd_, accelerators_.get(), &message);
}

LRESULT CALLBACK Win32Window::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // WM_NCCREATE carries the pointer passed to CreateWindowExW; storing it lets the messages that
    // follow during creation reach handle. Messages that arrive earlier find no user data and go
    // to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* window = static_cast<Win32Window*>(create->lpCreateParams);
        window->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    // Nothing may unwind into the system's code.
    try {
        return window->handle(message, wparam, lparam);
    } catch (...) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

LRESULT Win32Window::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case kPlaceAndShow:
            place_and_show();
            return 0;
        // Any resize, including maximising, full screen and menu-bar changes, refits the web view.
        case WM_SIZE:
            layout_web_view();
            return 0;
        case WM_SETFOCUS:
            if (web_view_) {
                web_view_->focus();
            }
            return 0;
        // The spec's client-size limits become outer-frame limits at the window's current dpi.
        // They apply only when both width and height are given, and not in full screen, so the
        // monitor-sized frame is not clamped.
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
            const UINT dpi = dpi_for_window(hwnd_);
            const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
            const DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
            const bool menu = GetMenu(hwnd_) != nullptr;
            if (!fullscreen_ && definition_.min_width && definition_.min_height) {
                const RECT frame =
                    window_rect_for_client(RECT{0, 0, scale(*definition_.min_width, dpi),
                                                scale(*definition_.min_height, dpi)},
                                           style, menu, ex_style, dpi);
                info->ptMinTrackSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
            }
            if (!fullscreen_ && definition_.max_width && definition_.max_height) {
                const RECT frame =
                    window_rect_for_client(RECT{0, 0, scale(*definition_.max_width, dpi),
                                                scale(*definition_.max_height, dpi)},
                                           style, menu, ex_style, dpi);
                info->ptMaxTrackSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
            }
            return 0;
        }
        // The system's suggested rectangle for the new dpi is applied unchanged; the WM_SIZE that
        // follows refits the web view.
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_COMMAND:
            // Menu items (0) and accelerators (1); controls send their notification codes.
            if (lparam == 0 && (HIWORD(wparam) == 0 || HIWORD(wparam) == 1)) {
                // The backend resolves the command identifier from LOWORD.
                backend_.menu_command(LOWORD(wparam));
                return 0;
            }
            break;
        // Reached when the system destroys the window, for example through the close button or
        // close(). The user data is cleared so later messages go to DefWindowProcW, and the
        // backend is told by label.
        case WM_DESTROY: {
            web_view_.reset();
            HWND hwnd = hwnd_;
            hwnd_ = nullptr;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            menu_.release();  // destroyed with the window
            backend_.window_destroyed(definition_.label);
            return 0;
        }
        default:
            break;
    }
    // Unhandled messages, and WM_COMMAND notifications from controls, get default processing.
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace shell::win32
