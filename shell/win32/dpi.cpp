/*
 * Each function looks up a newer user32 entry point by name and falls back to an older call when
 * the lookup fails.
 */
#include "win32/dpi.hpp"

namespace shell::win32 {
namespace {

// Looked up at run time: each exists only from some Windows 10 release on.
template <class F>
F user32_function(const char* name) {
    // GetModuleHandleW only finds a module that is already loaded and loads nothing; a null result
    // gives a null function pointer.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                  : nullptr;
}

}  // namespace

void declare_dpi_awareness() {
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    if (auto set = user32_function<SetContext>("SetProcessDpiAwarenessContext")) {
        if (set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
            set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) {
            return;
        }
    }
    SetProcessDPIAware();
}

UINT dpi_for_window(HWND window) {
    using ForWindow = UINT(WINAPI*)(HWND);
    if (auto get = user32_function<ForWindow>("GetDpiForWindow"); get && window) {
        // GetDpiForWindow returns zero for a handle that is not a window; that zero falls through
        // to the primary monitor's DPI.
        if (UINT dpi = get(window)) {
            return dpi;
        }
    }
    return primary_monitor_dpi();
}

UINT primary_monitor_dpi() {
    // The system DPI is the primary monitor's at the time the session started.
    using ForSystem = UINT(WINAPI*)();
    if (auto get = user32_function<ForSystem>("GetDpiForSystem")) {
        return get();
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // 96 is the baseline that scale() divides by, a factor of 1.0; it stands in when GetDeviceCaps
    // gives no positive value.
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

RECT window_rect_for_client(RECT client, DWORD style, bool menu, DWORD ex_style, UINT dpi) {
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    if (auto adjust = user32_function<AdjustForDpi>("AdjustWindowRectExForDpi")) {
        adjust(&client, style, menu, ex_style, dpi);
    } else {
        // The older call has no DPI parameter and measures frames at the system DPI, so dpi goes
        // unused here.
        AdjustWindowRectEx(&client, style, menu, ex_style);
    }
    return client;
}

}  // namespace shell::win32
