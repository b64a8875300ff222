#pragma once
// The tray icon's menu and its installation.

#include <string_view>
#include <vector>

#include "shell/app.hpp"
#include "shell/menu.hpp"

namespace varnelo {

namespace tray_ids {
inline constexpr std::string_view kShow = "show";
inline constexpr std::string_view kHide = "hide";
inline constexpr std::string_view kQuit = "quit";
}  // namespace tray_ids

// TrayMenu: Show Window, Hide to Tray, Quit Varnelo; no separators, no accelerators.
struct TrayMenu {
    static std::vector<shell::MenuItem> build();
};

// Builds the tray icon from a copy of the default window icon, with the menu on the right
// button only, and registers TrayMenuHandler and TrayIconHandler. Without a default window
// icon the process ends at once with exit code 101.
shell::Status install_tray(shell::ShellApp& app);

}  // namespace varnelo
