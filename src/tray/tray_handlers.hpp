#pragma once
// What the tray icon and its menu do.

#include "shell/app.hpp"

namespace varnelo {

// Show, unminimize, focus: each attempted whatever the others did, errors dropped.
void restore_window(shell::Window& window);

// Application-wide menu handler: acts on "show", "hide" and "quit" only. "quit" does not need
// the main window; the others do nothing once it is gone.
struct TrayMenuHandler {
    void operator()(shell::ShellApp& app, const shell::MenuEvent& event) const;
};

// Pointer events of the tray icon: the left button's release restores the main window;
// everything else is ignored.
struct TrayIconHandler {
    void operator()(shell::TrayIcon& icon, const shell::TrayEvent& event) const;
};

}  // namespace varnelo
