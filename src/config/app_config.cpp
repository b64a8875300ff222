/*
 * Assembles the application's context from build constants and the service host: the main window,
 * the front-end and development addresses, the security and packaging settings, app info parsed
 * from the version string, page permissions, the default icon and the global page scripts. Each
 * step that can fail returns its error at once, so a returned context is complete.
 */
#include "config/app_config.hpp"

#include <string>

#include "config/main_window.hpp"
#include "config/page_permissions.hpp"
#include "varnelo/default_window_icon.hpp"

namespace varnelo {

// Fails when kVersion is not a valid semantic version; the error carries the parser's message.
shell::Result<shell::AppInfo> make_app_info() {
    auto version = shell::SemanticVersion::parse(kVersion);
    if (!version) {
        return shell::Error{"invalid version: " + version.error().message};
    }
    return shell::AppInfo{
        .name = kProductName,
        .version = std::move(version).value(),
        .authors = "VARNELO",
        .description = "VARNELO Desktop - Belgian Invoicing Platform",
        .package_name = "varnelo-desktop",
    };
}

shell::Result<shell::AppContext> build_app_context(std::string_view service_host) {
    shell::AppContext context;
    shell::AppConfig& config = context.config;

    config.product_name = kProductName;
    config.version = kVersion;
    config.identifier = kIdentifier;

    auto main_window = make_main_window_spec(service_host);
    if (!main_window) {
        return main_window.error();
    }
    config.windows.push_back(std::move(main_window).value());

    // Both addresses are the service host over HTTPS with a trailing slash, so a host that does
    // not form a valid URL fails here.
    const std::string base = "https://" + std::string(service_host) + "/";
    auto frontend = shell::Url::parse(base);
    if (!frontend) {
        return shell::Error{"invalid front-end location: " + frontend.error().message};
    }
    auto dev_url = shell::Url::parse(base);
    if (!dev_url) {
        return shell::Error{"invalid development address: " + dev_url.error().message};
    }
    config.frontend_location = std::move(frontend).value();
    config.dev_url = std::move(dev_url).value();

    config.security = shell::SecuritySettings{};  // no CSP, no freezing, no asset protocol
    config.global_page_api = true;

    config.packaging.icons = {"icons/32x32.png",      "icons/64x64.png", "icons/128x128.png",
                              "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico",
                              "icons/icon.png"};
    // The web view runtime installer is fetched at install time and runs without prompts.
    config.packaging.webview_install_mode = shell::WebviewInstallMode::DownloadBootstrapper;
    config.packaging.webview_install_silent = true;

    auto info = make_app_info();
    if (!info) {
        return info.error();
    }
    context.info = std::move(info).value();

    context.acl = make_page_permissions();
    context.default_window_icon = default_window_icon();
    context.page_global_scripts = page_global_scripts();
    return context;
}

}  // namespace varnelo
