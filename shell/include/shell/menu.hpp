#pragma once
// Menus as plain data: the application describes them, a backend shows them. Item identifiers
// form one name space for the menu bar and the tray menu.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace shell {

class ShellApp;

struct MenuItem {
    std::string id;
    std::string label;
    bool enabled = true;
    std::optional<std::string> accelerator;  // e.g. "CmdOrCtrl+Q"; unparsable texts are ignored
};

struct MenuSeparator {};

using MenuEntry = std::variant<MenuItem, MenuSeparator>;

struct Submenu {
    std::string label;
    bool enabled = true;
    std::vector<MenuEntry> entries;
};

struct MenuBar {
    std::vector<Submenu> submenus;
};

struct MenuEvent {
    std::string id;
};

// Application-wide: receives every menu event of the menu bar, its accelerators and the tray
// menu, in registration order. Must not register menu handlers itself.
using MenuHandler = std::function<void(ShellApp&, const MenuEvent&)>;

}  // namespace shell
