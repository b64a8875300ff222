/*
 * Builds the application menu bar and installs it. build lays out the File, Navigation and View
 * submenus. Each item carries an identifier from menu_ids, a label, an enabled flag and an
 * accelerator. install_app_menu sets the bar on the app and then registers AppMenuHandler, which
 * turns clicked identifiers back into actions.
 */
#include "menu/app_menu.hpp"

#include <string>

#include "menu/app_menu_handler.hpp"
#include "menu/menu_ids.hpp"

namespace varnelo {
namespace {

// The fields run in order: identifier, label, enabled (always true here), accelerator. The
// identifier is copied into an owned string.
shell::MenuItem item(std::string_view id, std::string label, std::string accelerator) {
    return shell::MenuItem{std::string(id), std::move(label), true, std::move(accelerator)};
}

}  // namespace

// Submenus and items appear in push order; separators only split groups and carry no identifier.
shell::MenuBar AppMenu::build() {
    using shell::MenuSeparator;
    using shell::Submenu;
    namespace ids = menu_ids;

    // Title, enabled flag, then an empty list that the lines below fill.
    Submenu file{"File", true, {}};
    file.entries.push_back(item(ids::kReload, "Reload", "F5"));
    file.entries.push_back(item(ids::kFullscreen, "Toggle Fullscreen", "F11"));
    file.entries.push_back(MenuSeparator{});
    file.entries.push_back(item(ids::kQuitApp, "Quit Varnelo", "CmdOrCtrl+Q"));

    Submenu navigation{"Navigation", true, {}};
    navigation.entries.push_back(item(ids::kBack, "Back", "Alt+Left"));
    navigation.entries.push_back(item(ids::kForward, "Forward", "Alt+Right"));
    navigation.entries.push_back(MenuSeparator{});
    navigation.entries.push_back(item(ids::kHome, "Home / Dashboard", "Alt+Home"));

    Submenu view{"View", true, {}};
    view.entries.push_back(item(ids::kZoomIn, "Zoom In", "CmdOrCtrl+="));
    view.entries.push_back(item(ids::kZoomOut, "Zoom Out", "CmdOrCtrl+-"));
    view.entries.push_back(item(ids::kZoomReset, "Reset Zoom", "CmdOrCtrl+0"));
    view.entries.push_back(MenuSeparator{});
    // The item is listed with F12, but the handler maps its identifier to DoNothing.
    view.entries.push_back(item(ids::kDevtools, "Developer Tools", "F12"));

    shell::MenuBar bar;
    bar.submenus.push_back(std::move(file));
    bar.submenus.push_back(std::move(navigation));
    bar.submenus.push_back(std::move(view));
    return bar;
}

// The handler is registered only after set_app_menu succeeds; on failure its error is returned and
// no handler is added.
shell::Status install_app_menu(shell::ShellApp& app) {
    // The bar it replaces, if any, is released right here.
    if (auto replaced = app.set_app_menu(AppMenu::build()); !replaced) {
        return replaced.error();
    }
    // The handler holds no state; it looks up the main window afresh on each event.
    app.add_menu_handler(AppMenuHandler{});
    return shell::success();
}

}  // namespace varnelo
