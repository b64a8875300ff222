/*
 * Turns the configured service host into the specification of the application's one window, or
 * into an error. The host is placed into an https address for the login page with the desktop=1
 * query. The parsed result is checked part by part, so only a bare host gets through. The checked
 * address becomes the start URL, and every other field is a fixed constant.
 */
#include "config/main_window.hpp"

#include <string>

namespace varnelo {

shell::Result<shell::WindowSpec> make_main_window_spec(std::string_view service_host) {
    auto start = shell::Url::parse("https://" + std::string(service_host) + "/login?desktop=1");
    if (!start) {
        return shell::Error{"invalid start address: " + start.error().message};
    }
    // A host setting that smuggles in a path, credentials or a query must not pass.
    if (start->host.empty() || !start->userinfo.empty() || start->path != "/login" ||
        start->query != "desktop=1" || start->fragment) {
        // For example, a host setting of "h/x" gives the path "/x/login" and one of "u@h" fills
        // userinfo; both end here, and the message quotes the parsed text.
        return shell::Error{"invalid start address: '" + start->text +
                            "' does not name the login page of host '" + std::string(service_host) +
                            "'"};
    }

    shell::WindowSpec definition;
    definition.label = kMainWindowLabel;
    definition.create = true;
    // The parsed address is moved out, so start must not be read after this line.
    definition.url = std::move(start).value();
    definition.title = kWindowTitle;
    definition.user_agent = kUserAgent;
    definition.width = 1400.0;
    definition.height = 900.0;
    // The window opens at 1400 by 900 and cannot be shrunk below 1024 by 700.
    definition.min_width = 1024.0;
    definition.min_height = 700.0;
    definition.center = true;
    definition.resizable = definition.maximizable = definition.minimizable = definition.closable =
        true;
    definition.fullscreen = definition.maximized = false;
    definition.visible = definition.focus = definition.focusable = true;
    definition.decorations = definition.shadow = true;
    definition.transparent = false;
    definition.devtools = true;  // asked for, never applied: the shell keeps developer tools off
    definition.zoom_hotkeys_enabled = false;
    definition.drag_drop_enabled = true;
    definition.incognito = false;
    return definition;
}

}  // namespace varnelo
