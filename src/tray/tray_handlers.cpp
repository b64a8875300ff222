/*
 * Carries out what the tray icon and its menu ask for: show, hide or quit. TrayMenuHandler checks
 * for quit first, so quitting works even without the main window. Show and hide look the window up
 * by kMainWindowLabel on every event and stop quietly if it is gone. TrayIconHandler shares
 * restore_window with the show item, so a left click and "Show Window" have the same effect.
 */
#include "tray/tray_handlers.hpp"

#include "app/exit_app.hpp"
#include "config/main_window.hpp"
#include "tray/tray_menu.hpp"

namespace varnelo {

void restore_window(shell::Window& window) {
    (void)window.show();
    (void)window.unminimize();
    (void)window.set_focus();
}

void TrayMenuHandler::operator()(shell::ShellApp& app, const shell::MenuEvent& event) const {
    if (event.id == tray_ids::kQuit) {
        exit_app(app);
        return;
    }
    // The handler is registered for the whole application, so it may also see other identifiers,
    // such as the menu bar's "menu_reload"; those leave here untouched.
    if (event.id != tray_ids::kShow && event.id != tray_ids::kHide) {
        return;
    }
    shell::Window* main = app.window(kMainWindowLabel);
    if (!main) {
        return;
    }
    if (event.id == tray_ids::kShow) {
        restore_window(*main);
    } else {
        (void)main->hide();
    }
}

void TrayIconHandler::operator()(shell::TrayIcon& icon, const shell::TrayEvent& event) const {
    // Only a completed left click passes. A press (Down), any other button and any other event
    // kind all return without effect.
    const bool left_release = event.kind == shell::TrayEvent::Kind::Click &&
                              event.button == shell::MouseButton::Left &&
                              event.state == shell::ButtonState::Up;
    if (!left_release) {
        return;
    }
    if (shell::Window* main = icon.app().window(kMainWindowLabel)) {
        restore_window(*main);
    }
}

}  // namespace varnelo
