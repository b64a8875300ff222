#include "config/main_window_spec.hpp"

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
        // The message quotes both the parsed text and the raw host setting, so a path, query or
        // "@" that slipped into the setting shows up.
        return shell::Error{"invalid start address: '" + start->text +
                            "' does not name the login page of host '" + std::string(service_host) +
                            "'"};
    }

    shell::WindowSpec spec;
    spec.label = kMainWindowLabel;
    spec.create = true;
    // The Url moves into the spec; start is left unread from here on.
    spec.url = std::move(start).value();
    spec.title = kWindowTitle;
    spec.user_agent = kUserAgent;
    spec.width = 1400.0;
    spec.height = 900.0;
    spec.min_width = 1024.0;
    spec.min_height = 700.0;
    spec.center = true;
    spec.resizable = spec.maximizable = spec.minimizable = spec.closable = true;
    spec.fullscreen = spec.maximized = false;
    spec.visible = spec.focus = spec.focusable = true;
    spec.decorations = spec.shadow = true;
    spec.transparent = false;
    spec.devtools = true;  // asked for, never applied: the shell keeps developer tools off
    spec.zoom_hotkeys_enabled = false;
    spec.drag_drop_enabled = true;
    spec.incognito = false;
    return spec;
}

}  // namespace varnelo
