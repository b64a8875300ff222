#pragma once
// DPI awareness and scaling. The process declares itself per-monitor aware at run time (the
// manifest declares nothing), so sizes are converted from logical pixels here.

#include <windows.h>

namespace shell::win32 {

// The best awareness the system offers: per-monitor v2, per-monitor, then system-wide.
void declare_dpi_awareness();

// The DPI of the monitor that holds the window, or the system's when unknown.
UINT dpi_for_window(HWND window);
// The DPI of the primary monitor.
UINT primary_monitor_dpi();

// Frame and menu bar added to a client rectangle, for the given DPI.
RECT window_rect_for_client(RECT client, DWORD style, bool menu, DWORD ex_style, UINT dpi);

inline int scale(double logical, UINT dpi) {
    return static_cast<int>(logical * dpi / 96.0 + 0.5);
}

}  // namespace shell::win32
