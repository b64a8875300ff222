/*
 * Runs the Win32 message loop on the calling thread and connects the native windows, trays and
 * menus to the host. run registers the window classes and posts itself a thread message, so
 * host.on_ready runs from inside the loop, and it offers each key-down to the owning window's
 * accelerators before dispatching it. Windows can only be created while the loop runs. Menu
 * commands, window destruction, page calls and tray events reach the host through call_guarded,
 * and are dropped once host_ is cleared after the loop. Raw window and tray pointers are
 * registered on creation and removed by forget or window_destroyed.
 */
#include "win32/win32_backend.hpp"

#include <algorithm>
#include <cstdio>

#include "core/guarded_call.hpp"
#include "win32/dpi.hpp"
#include "win32/icon_win32.hpp"
#include "win32/notification_area.hpp"
#include "win32/tray_win32.hpp"
#include "win32/win32_window.hpp"

namespace shell {

std::unique_ptr<Backend> make_platform_backend(const PlatformOptions& options) {
    return std::make_unique<win32::Win32Backend>(options);
}

}  // namespace shell

namespace shell::win32 {
namespace {

// Thread message that starts the application once the loop runs.
constexpr UINT kLoopReady = WM_APP + 100;

// The backend whose loop runs on this thread; page services reach the tray through it.
thread_local Win32Backend* running_backend = nullptr;

}  // namespace

Win32Backend::Win32Backend(PlatformOptions options) : options_(std::move(options)) {}

Win32Backend::~Win32Backend() = default;

int Win32Backend::run(BackendHost& host) {
    declare_dpi_awareness();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    Win32Window::register_class(instance);
    Win32Tray::register_class(instance);

    host_ = &host;
    running_ = true;
    running_backend = this;
    // Posted before the loop starts, so on_ready runs with running_ already true and a loop able
    // to dispatch the messages of windows it creates; thread messages carry a null hwnd, as the
    // check below expects.
    PostThreadMessageW(GetCurrentThreadId(), kLoopReady, 0, 0);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == kLoopReady) {
            call_guarded("start-up", [&] { host.on_ready(); });
            continue;
        }
        if (translate_accelerator(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    running_ = false;
    host_ = nullptr;
    running_backend = nullptr;
    // An exit code stored by post_exit wins; otherwise WM_QUIT's wParam is used, so
    // PostQuitMessage(3) from elsewhere makes run return 3.
    return exit_code_.value_or(static_cast<int>(message.wParam));
}

// Returns false outside the loop. Later calls post further quit messages but keep the first code:
// post_exit(2) followed by post_exit(5) makes run return 2.
bool Win32Backend::post_exit(int code) {
    if (!running_) {
        return false;
    }
    if (!exit_code_) {
        exit_code_ = code;  // the first exit request decides the code
    }
    PostQuitMessage(code);
    return true;
}

bool Win32Backend::translate_accelerator(MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
        return false;
    }
    // Keys go to the focused window, which may be a child of one of ours.
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    for (Win32Window* window : windows_) {
        if (window->hwnd() == root) {
            return window->translate_accelerator(message);
        }
    }
    return false;
}

Result<std::unique_ptr<Window>> Win32Backend::create_window(const WindowSpec& definition,
                                                            const WebViewSetup& setup) {
    if (!running_) {
        return Error{"windows can only be created while the event loop runs"};
    }
    auto window = Win32Window::create(*this, definition, setup);
    if (!window) {
        return window.error();
    }
    // A new window gets the bar last stored by set_app_menu; if that fails, the window is
    // destroyed before it is registered.
    if (app_menu_) {
        if (auto status = (*window)->set_menu_bar(*app_menu_); !status) {
            return status.error();
        }
    }
    windows_.push_back(window->get());
    return std::unique_ptr<Window>(std::move(window).value());
}

Status Win32Backend::set_app_menu(const MenuBar& bar) {
    // Built once up front, so that a bar that cannot be built changes nothing.
    if (auto check = build_menu_bar(bar, commands_); !check) {
        return check.error();
    }
    // The check build has passed, but a window that still fails returns early, leaving the windows
    // before it with the new bar and app_menu_ unchanged.
    for (Win32Window* window : windows_) {
        if (auto status = window->set_menu_bar(bar); !status) {
            return status;
        }
    }
    app_menu_ = bar;
    return success();
}

Result<std::unique_ptr<NativeTray>> Win32Backend::create_tray(const TrayIconSpec& definition) {
    auto tray = Win32Tray::create(*this, definition);
    if (!tray) {
        return tray.error();
    }
    trays_.push_back(tray->get());
    return std::unique_ptr<NativeTray>(std::move(tray).value());
}

void Win32Backend::menu_command(UINT command) {
    const std::string* id = commands_.id_for(command);
    if (!id || !host_) {
        return;
    }
    // Copied before the host runs, since the host may rebuild the commands and invalidate the
    // pointer.
    const std::string copy = *id;
    call_guarded("menu event", [&] { host_->on_menu_event(copy); });
}

void Win32Backend::window_destroyed(const std::string& label) {
    // Removes every registered window whose label matches.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [&](Win32Window* w) { return w->label() == label; }),
                   windows_.end());
    if (host_) {
        call_guarded("window close", [&] { host_->on_window_destroyed(label); });
    }
}

void Win32Backend::page_message(PageMessage message) {
    if (host_) {
        call_guarded("page call", [&] { host_->on_page_message(std::move(message)); });
    }
}

void Win32Backend::tray_event(const std::string& tray_id, const TrayEvent& event) {
    if (host_) {
        call_guarded("tray event", [&] { host_->on_tray_event(tray_id, event); });
    }
}

void Win32Backend::set_window_icon(HWND window, const Icon& icon) {
    // The first icon that builds is cached and given to every later window, even when a later call
    // passes a different Icon; the same handle serves both the big and the small slot.
    if (!window_icon_) {
        auto made = make_icon(icon.width, icon.height, icon.rgba);
        if (!made) {
            return;  // the window keeps the system's default icon
        }
        window_icon_ = std::move(made).value();
    }
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(window_icon_.get()));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(window_icon_.get()));
}

void Win32Backend::forget(Win32Window* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

void Win32Backend::forget(Win32Tray* tray) {
    trays_.erase(std::remove(trays_.begin(), trays_.end(), tray), trays_.end());
}

}  // namespace shell::win32

namespace shell::win32 {

Status show_balloon(std::string_view title, std::string_view text) {
    // Through the thread-local pointer, this only finds a tray on the loop's thread while run is
    // active; otherwise it returns the error below.
    Win32Tray* tray = running_backend ? running_backend->any_tray() : nullptr;
    if (!tray) {
        return Error{"the application has no notification-area icon to show it from"};
    }
    return tray->show_balloon(title, text);
}

}  // namespace shell::win32
