#pragma once
// The configuration record the window shell is built from, and what travels with it.
// The application fills it once at start-up; it is read-only afterwards.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/acl.hpp"
#include "shell/icon.hpp"
#include "shell/semver.hpp"
#include "shell/url.hpp"

namespace shell {

struct WindowSpec {
    std::string label;
    bool create = true;
    Url url;
    std::string title;
    std::optional<std::string> user_agent;
    double width = 800.0;  // client area, logical pixels
    double height = 600.0;
    std::optional<double> min_width, min_height;
    std::optional<double> max_width, max_height;
    std::optional<double> x, y;
    bool center = false;
    bool resizable = true, maximizable = true, minimizable = true, closable = true;
    bool fullscreen = false, maximized = false;
    bool visible = true, focus = true, focusable = true;
    bool decorations = true, shadow = true, transparent = false;
    bool always_on_top = false, always_on_bottom = false, skip_taskbar = false;
    bool content_protected = false, visible_on_all_workspaces = false;
    std::optional<bool> devtools;  // never applied: developer tools are always off
    bool zoom_hotkeys_enabled = false;
    bool drag_drop_enabled = true;
    bool incognito = false;
};

struct SecuritySettings {
    std::optional<std::string> content_security_policy;
    std::optional<std::string> dev_content_security_policy;
    bool freeze_prototype = false;
    bool asset_protocol_enabled = false;
    std::vector<std::string> asset_protocol_scope;
    bool isolation = false;
};

enum class WebviewInstallMode {
    DownloadBootstrapper,
    EmbedBootstrapper,
    OfflineInstaller,
    FixedRuntime,
    Skip,
};

struct PackagingSettings {
    std::vector<std::string> icons;
    WebviewInstallMode webview_install_mode = WebviewInstallMode::DownloadBootstrapper;
    bool webview_install_silent = true;
    std::string fixed_runtime_path;  // only read in FixedRuntime mode
};

struct AppConfig {
    // identity
    std::optional<std::string> product_name;
    std::optional<std::string> version;
    std::string identifier;
    std::optional<std::string> main_binary_name;

    // application
    std::vector<WindowSpec> windows;
    SecuritySettings security;
    bool global_page_api = false;
    bool macos_private_api = false;
    std::optional<std::string> linux_app_id;

    // build
    std::optional<Url> frontend_location;
    std::optional<Url> dev_url;

    PackagingSettings packaging;

    // page-side service name -> its settings (JSON text); empty means defaults for all
    std::map<std::string, std::string> service_settings;
};

struct AppInfo {
    std::string name;
    SemanticVersion version;
    std::string authors;
    std::string description;
    std::string package_name;
};

// Everything the application hands to the window shell at start-up, in one piece.
struct AppContext {
    AppConfig config;
    AppInfo info;
    Acl acl;
    std::optional<Icon> default_window_icon;
    std::map<std::string, std::string_view> frontend_files;  // empty: no bundled front end
    std::vector<std::string_view> page_global_scripts;       // in installation order
};

}  // namespace shell
