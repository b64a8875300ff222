/*
 * Maps menu identifiers to actions and runs them. A fixed table pairs each identifier with a
 * variant action: a page script, a full-screen toggle, quitting or nothing. app_menu_action scans
 * it for a match. AppMenuHandler finds the main window by label, then the action, and dispatches
 * with std::visit, so each alternative has its own branch.
 */
#include "menu/app_menu_handler.hpp"

#include <array>

#include "app/exit_app.hpp"
#include "config/main_window.hpp"
#include "menu/menu_ids.hpp"
#include "menu/page_scripts.hpp"

namespace varnelo {
namespace {

namespace ids = menu_ids;
namespace scripts = page_scripts;

// One row per menu_ids constant. An item left out of this table is silently ignored, and the array
// size must match the row count.
const std::array<MenuDispatchEntry, 10> kDispatchTable{{
    {ids::kBack, scripts::kBack},
    {ids::kForward, scripts::kForward},
    {ids::kHome, scripts::kHome},
    {ids::kReload, scripts::kReload},
    {ids::kZoomIn, scripts::kZoomIn},
    {ids::kZoomOut, scripts::kZoomOut},
    {ids::kZoomReset, scripts::kZoomReset},
    {ids::kFullscreen, ToggleFullscreen{}},
    {ids::kQuitApp, QuitApp{}},
    // Recognised and deliberately inert: developer tools stay closed.
    {ids::kDevtools, DoNothing{}},
}};

void toggle_fullscreen(shell::Window& window) {
    // Read afresh every time; a state that cannot be read counts as "not full screen".
    const bool fullscreen = window.is_fullscreen().value_or(false);
    (void)window.set_fullscreen(!fullscreen);
}

}  // namespace

std::span<const MenuDispatchEntry> app_menu_dispatch_table() {
    return kDispatchTable;
}

// Linear scan in table order; it returns a copy of the matching action.
std::optional<MenuAction> app_menu_action(std::string_view id) {
    for (const MenuDispatchEntry& entry : kDispatchTable) {
        if (entry.id == id) {
            return entry.action;
        }
    }
    return std::nullopt;
}

void AppMenuHandler::operator()(shell::ShellApp& app, const shell::MenuEvent& event) const {
    // Checked before the lookup, so no action runs, quitting included, once the main window is
    // gone.
    shell::Window* main = app.window(kMainWindowLabel);
    if (!main) {
        return;
    }
    const auto action = app_menu_action(event.id);
    if (!action) {
        return;
    }
    // Holds references to the app and window for one dispatch. There is one overload per variant
    // alternative, so adding an alternative fails to compile until it is handled here.
    struct Perform {
        shell::ShellApp& app;
        shell::Window& window;
        // The status of handing over the script is dropped.
        void operator()(PageScript script) const { (void)eval_page_script(window, script); }
        void operator()(ToggleFullscreen) const { toggle_fullscreen(window); }
        void operator()(QuitApp) const { exit_app(app); }
        void operator()(DoNothing) const {}
    };
    std::visit(Perform{app, *main}, *action);
}

}  // namespace varnelo
