#pragma once
// What the menu bar's items do.

#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "menu/page_script.hpp"
#include "shell/app.hpp"

namespace varnelo {

struct ToggleFullscreen {};
struct QuitApp {};
struct DoNothing {};

using MenuAction = std::variant<PageScript, ToggleFullscreen, QuitApp, DoNothing>;

struct MenuDispatchEntry {
    std::string_view id;
    MenuAction action;
};

// The menu bar's identifiers and their actions; matching is exact and case-sensitive.
std::span<const MenuDispatchEntry> app_menu_dispatch_table();

// The action for an identifier, or nullopt when it is not the menu bar's.
std::optional<MenuAction> app_menu_action(std::string_view id);

// Application-wide menu handler: acts on the menu bar's identifiers and ignores all others,
// the tray menu's included. Does nothing once the main window is gone.
struct AppMenuHandler {
    void operator()(shell::ShellApp& app, const shell::MenuEvent& event) const;
};

}  // namespace varnelo
