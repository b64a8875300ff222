#pragma once
// The application menu bar: File, Navigation, View.

#include "shell/app.hpp"
#include "shell/menu.hpp"

namespace varnelo {

// AppMenu: the bar as the window shows it; it holds no behaviour of its own.
struct AppMenu {
    static shell::MenuBar build();
};

// Installs the bar application-wide and registers AppMenuHandler as the menu handler.
shell::Status install_app_menu(shell::ShellApp& app);

}  // namespace varnelo
