/*
 * Puts icons in the notification area and reports what the user does with them. Each Win32Tray
 * owns a hidden window of kClassName, whose window procedure finds the object through the window's
 * user data, and one icon identified by that window and kIconId. create builds the popup menu with
 * the backend's shared MenuCommands, converts icon and tooltip, creates the window and adds the
 * icon; register_class must have run first. Pointer events arrive as kCallbackMessage and go to
 * the backend under a generated "tray-N" id, and chosen menu commands go back as numbers.
 */
#include "win32/tray_win32.hpp"

#include <shellapi.h>
#include <windowsx.h>

#include <cwchar>

#include "win32/icon_win32.hpp"
#include "win32/menu_win32.hpp"
#include "win32/wide_text.hpp"
#include "win32/win32_backend.hpp"

namespace shell::win32 {
namespace {

constexpr wchar_t kClassName[] = L"VarneloTrayOwner";
// A message from the application's private range; add_icon tells the shell to send icon events
// with it.
constexpr UINT kCallbackMessage = WM_APP + 2;
// Each tray has a window of its own, so one constant id per window is enough to identify its icon.
constexpr UINT kIconId = 1;

// Sent to every top-level window when the taskbar (re)starts: icons must be added again.
UINT taskbar_created_message() {
    // Registered on first use and cached; 0 means registration failed, which handle checks for.
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

// Gives "tray-1", "tray-2" and so on; a number is never reused while the process runs.
int next_tray_number() {
    static int number = 0;
    return ++number;
}

// Fits text into a fixed array, keeping room for the terminator: szTip holds 128 characters, so at
// most 127 are copied.
template <std::size_t N>
void copy_truncated(wchar_t (&target)[N], std::wstring_view text) {
    const std::size_t count = std::min(text.size(), N - 1);
    std::wmemcpy(target, text.data(), count);
    target[count] = L'\0';
}

}  // namespace

// The window is never shown, so only the window procedure, instance and name are filled in.
void Win32Tray::register_class(HINSTANCE instance) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &Win32Tray::window_proc;
    window_class.hInstance = instance;
    window_class.lpszClassName = kClassName;
    RegisterClassExW(&window_class);
}

Win32Tray::Win32Tray(Win32Backend& backend, std::string id, bool menu_on_left_click)
    : backend_(backend), id_(std::move(id)), menu_on_left_click_(menu_on_left_click) {}

// The menu is built before the window exists, so a menu error returns without a window or icon to
// undo.
Result<std::unique_ptr<Win32Tray>> Win32Tray::create(Win32Backend& backend,
                                                     const TrayIconSpec& definition) {
    std::unique_ptr<Win32Tray> tray(new Win32Tray(
        backend, "tray-" + std::to_string(next_tray_number()), definition.menu_on_left_click));
    if (!definition.menu.empty()) {
        auto menu = build_popup_menu(definition.menu, backend.commands());
        if (!menu) {
            return menu.error();
        }
        tray->menu_ = std::move(menu).value();
    }
    if (definition.icon) {
        // An image that cannot be converted leaves the icon without one; not an error.
        if (auto icon =
                make_icon(definition.icon->width, definition.icon->height, definition.icon->rgba)) {
            tray->icon_ = std::move(icon).value();
        }
    }
    if (definition.tooltip) {
        tray->tooltip_ = to_wide(*definition.tooltip).value_or(L"");
    }
    // A hidden top-level window rather than a message-only one: the context menu needs a
    // window that can become the foreground window, or it would not close on outside clicks.
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                nullptr, GetModuleHandleW(nullptr), tray.get());
    // Returning here destroys tray, whose destructor tells the backend to forget it and skips the
    // icon, which was never added.
    if (!hwnd) {
        return Error{"cannot create the tray icon's window"};
    }
    if (!tray->add_icon()) {
        return Error{"the notification area refused the tray icon"};
    }
    return tray;
}

// The backend forgets the tray first so it receives no more events. User data is cleared before
// DestroyWindow, so messages sent during destruction go to DefWindowProcW instead of this object.
Win32Tray::~Win32Tray() {
    backend_.forget(this);
    if (added_) {
        NOTIFYICONDATAW data = base_data();
        Shell_NotifyIconW(NIM_DELETE, &data);
    }
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(std::exchange(hwnd_, nullptr));
    }
}

// The window and kIconId identify the icon in every notification-area call.
NOTIFYICONDATAW Win32Tray::base_data() const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd_;
    data.uID = kIconId;
    return data;
}

// NIF_SHOWTIP is needed under version 4 for the standard tooltip to show. The result of
// NIM_SETVERSION is not checked.
bool Win32Tray::add_icon() {
    NOTIFYICONDATAW data = base_data();
    data.uFlags = NIF_MESSAGE;
    data.uCallbackMessage = kCallbackMessage;
    if (icon_) {
        data.uFlags |= NIF_ICON;
        data.hIcon = icon_.get();
    }
    if (!tooltip_.empty()) {
        data.uFlags |= NIF_TIP | NIF_SHOWTIP;
        copy_truncated(data.szTip, tooltip_);
    }
    if (!Shell_NotifyIconW(NIM_ADD, &data)) {
        return false;
    }
    added_ = true;
    // Version 4: the pointer position comes with every event, the context menu as
    // WM_CONTEXTMENU, the left click also as NIN_SELECT.
    data.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_SETVERSION, &data);
    return true;
}

// NIIF_USER makes the balloon use hBalloonIcon, the tray's own icon; without one the standard
// information icon is used.
Status Win32Tray::show_balloon(std::string_view title, std::string_view text) {
    if (!added_) {
        return Error{"the tray icon is not shown"};
    }
    auto wide_title = to_wide(title);
    auto wide_text = to_wide(text);
    if (!wide_title || !wide_text) {
        return Error{"the notification's text is not valid UTF-8"};
    }
    NOTIFYICONDATAW data = base_data();
    data.uFlags = NIF_INFO;
    copy_truncated(data.szInfoTitle, *wide_title);
    // An empty text would remove the balloon instead of showing it.
    copy_truncated(data.szInfo, wide_text->empty() ? std::wstring(L" ") : *wide_text);
    data.dwInfoFlags = NIIF_INFO;
    if (icon_) {
        data.dwInfoFlags = NIIF_USER | NIIF_LARGE_ICON;
        data.hBalloonIcon = icon_.get();
    }
    if (!Shell_NotifyIconW(NIM_MODIFY, &data)) {
        return Error{"the notification area refused the notification"};
    }
    return success();
}

// The icon's rectangle is in screen coordinates and is left out of the report when the shell
// cannot give it. Events not in the switch, such as NIN_SELECT, are not reported.
void Win32Tray::pointer_event(UINT event, POINT position) {
    TrayEvent report;
    report.position = Point{static_cast<double>(position.x), static_cast<double>(position.y)};
    NOTIFYICONIDENTIFIER identifier{};
    identifier.cbSize = sizeof identifier;
    identifier.hWnd = hwnd_;
    identifier.uID = kIconId;
    RECT rect{};
    if (SUCCEEDED(Shell_NotifyIconGetRect(&identifier, &rect))) {
        report.rect = Rect{static_cast<double>(rect.left), static_cast<double>(rect.top),
                           static_cast<double>(rect.right - rect.left),
                           static_cast<double>(rect.bottom - rect.top)};
    }
    auto click = [&](MouseButton button, ButtonState state) {
        report.kind = TrayEvent::Kind::Click;
        report.button = button;
        report.state = state;
    };
    switch (event) {
        case WM_LBUTTONDOWN:
            click(MouseButton::Left, ButtonState::Down);
            break;
        case WM_LBUTTONUP:
            click(MouseButton::Left, ButtonState::Up);
            break;
        case WM_RBUTTONDOWN:
            click(MouseButton::Right, ButtonState::Down);
            break;
        case WM_RBUTTONUP:
            click(MouseButton::Right, ButtonState::Up);
            break;
        case WM_MBUTTONDOWN:
            click(MouseButton::Middle, ButtonState::Down);
            break;
        case WM_MBUTTONUP:
            click(MouseButton::Middle, ButtonState::Up);
            break;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            report.kind = TrayEvent::Kind::DoubleClick;
            report.button = event == WM_LBUTTONDBLCLK   ? MouseButton::Left
                            : event == WM_RBUTTONDBLCLK ? MouseButton::Right
                                                        : MouseButton::Middle;
            break;
        case WM_MOUSEMOVE:
            report.kind = TrayEvent::Kind::Move;
            break;
        default:
            return;
    }
    backend_.tray_event(id_, report);
    // The click is reported before the menu opens, because TrackPopupMenuEx does not return until
    // the menu closes.
    if (event == WM_LBUTTONUP && menu_on_left_click_) {
        show_menu(position);
    }
}

// TPM_RETURNCMD returns the chosen command instead of posting WM_COMMAND, and 0 means nothing was
// chosen. Posting WM_NULL after the menu closes is the usual companion of SetForegroundWindow for
// tray menus.
void Win32Tray::show_menu(POINT position) {
    if (!menu_) {
        return;
    }
    // The menu closes on a click elsewhere only while its owner is the foreground window.
    SetForegroundWindow(hwnd_);
    UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_BOTTOMALIGN;
    // A nonzero SM_MENUDROPALIGNMENT means menus open right-aligned to their anchor.
    flags |= GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    const UINT command = static_cast<UINT>(
        TrackPopupMenuEx(menu_.get(), flags, position.x, position.y, hwnd_, nullptr));
    PostMessageW(hwnd_, WM_NULL, 0, 0);
    if (command != 0) {
        backend_.menu_command(command);
    }
}

// WM_NCCREATE is the first message carrying lpCreateParams, so hwnd_ and the user data are set
// there. Messages that arrive earlier find no tray and get default handling, and exceptions are
// caught so none crosses the window procedure.
LRESULT CALLBACK Win32Tray::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* tray = static_cast<Win32Tray*>(create->lpCreateParams);
        tray->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tray));
    }
    auto* tray = reinterpret_cast<Win32Tray*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!tray) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    try {
        return tray->handle(message, wparam, lparam);
    } catch (...) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

LRESULT Win32Tray::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kCallbackMessage) {
        // Version 4: the event in the low word of lparam, the anchor point in wparam.
        const UINT event = LOWORD(lparam);
        const POINT position{GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam)};
        if (event == WM_CONTEXTMENU) {
            show_menu(position);
        } else {
            pointer_event(event, position);
        }
        return 0;
    }
    // The != 0 test matters because show_menu posts WM_NULL, which is message 0: after a failed
    // registration every WM_NULL would otherwise add the icon again. added_ is reset because the
    // restarted taskbar has no icon.
    if (message == taskbar_created_message() && taskbar_created_message() != 0) {
        added_ = false;
        add_icon();
        return 0;
    }
    // lparam 0 means the command does not come from a control, and a high word of 0 means a menu
    // rather than an accelerator.
    if (message == WM_COMMAND && lparam == 0 && HIWORD(wparam) == 0) {
        backend_.menu_command(LOWORD(wparam));
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace shell::win32
