/*
 * Builds the tray's three-item menu and installs the tray icon that carries it. install_tray
 * copies the default window icon into an owned image and ends the process with code 101 if there
 * is none. It registers TrayMenuHandler only after the icon was added, so a failed add leaves no
 * handler behind. Item identifiers come from tray_ids, so the menu and its handler agree.
 */
#include "tray/tray_menu.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tray/tray_handlers.hpp"

namespace varnelo {
namespace {

constexpr int kStartupFailure = 101;

shell::MenuItem item(std::string_view id, std::string label) {
    return shell::MenuItem{std::string(id), std::move(label), true, std::nullopt};
}

// A picture that cannot be turned into a tray image leaves the icon without one.
std::optional<shell::OwnedIcon> tray_image(const shell::Icon& icon) {
    if (!icon.valid()) {
        return std::nullopt;
    }
    return shell::OwnedIcon{icon.width, icon.height, {icon.rgba.begin(), icon.rgba.end()}};
}

[[noreturn]] void missing_default_icon() {
    std::fputs("Failed to setup app: the application has no default window icon for the tray\n",
               stderr);
    // _Exit runs no atexit handlers and flushes no streams, so every open output stream is flushed
    // here first. Otherwise text still buffered, on stdout for instance, could be lost.
    std::fflush(nullptr);
    std::_Exit(kStartupFailure);
}

}  // namespace

std::vector<shell::MenuItem> TrayMenu::build() {
    return {item(tray_ids::kShow, "Show Window"), item(tray_ids::kHide, "Hide to Tray"),
            item(tray_ids::kQuit, "Quit Varnelo")};
}

shell::Status install_tray(shell::ShellApp& app) {
    shell::TrayIconSpec definition;
    definition.menu = TrayMenu::build();

    const auto& default_icon = app.context().default_window_icon;
    if (!default_icon) {
        missing_default_icon();
    }
    definition.icon = tray_image(*default_icon);
    definition.menu_on_left_click = false;
    definition.tooltip = std::nullopt;
    definition.title = std::nullopt;

    // On failure the backend's error goes back to the caller unchanged, and the menu handler below
    // is never registered.
    if (auto icon = app.add_tray_icon(std::move(definition), TrayIconHandler{}); !icon) {
        return icon.error();
    }
    // This handler is registered for the whole application, not for the icon. It therefore has to
    // ignore identifiers that are not the tray's.
    app.add_menu_handler(TrayMenuHandler{});
    return shell::success();
}

}  // namespace varnelo
