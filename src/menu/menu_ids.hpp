#pragma once
// Identifiers of the menu bar's items. The tray menu's identifiers (tray/tray_menu.hpp) share
// the name space and never begin with "menu_".

#include <string_view>

namespace varnelo::menu_ids {

inline constexpr std::string_view kReload = "menu_reload";
inline constexpr std::string_view kFullscreen = "menu_fullscreen";
inline constexpr std::string_view kQuitApp = "menu_quit_app";
inline constexpr std::string_view kBack = "menu_back";
inline constexpr std::string_view kForward = "menu_forward";
inline constexpr std::string_view kHome = "menu_home";
inline constexpr std::string_view kZoomIn = "menu_zoom_in";
inline constexpr std::string_view kZoomOut = "menu_zoom_out";
inline constexpr std::string_view kZoomReset = "menu_zoom_reset";
inline constexpr std::string_view kDevtools = "menu_devtools";

}  // namespace varnelo::menu_ids
