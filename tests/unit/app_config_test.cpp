/*
 * Checks the application context that build_app_context derives from a host name. It covers the
 * identity and package information, the single main window and its start address, the security,
 * build and packaging sections, and the default icon. It also checks that host texts that do not
 * parse make building fail. Each test builds its own context, so nothing is shared between them.
 */
#include <gtest/gtest.h>

#include "config/app_config.hpp"
#include "config/main_window.hpp"

namespace {

// The default host is the same one the app harness uses. A failed build records a test failure and
// prints the builder's message.
shell::AppContext build(std::string_view host = "app.varnelo.test") {
    auto context = varnelo::build_app_context(host);
    EXPECT_TRUE(context.ok()) << context.error().message;
    return std::move(context).value();
}

TEST(AppConfig, CarriesTheIdentityAndApplicationInformation) {
    const shell::AppContext context = build();
    EXPECT_EQ(context.config.product_name, "Varnelo");
    EXPECT_EQ(context.config.version, "1.0.0");
    EXPECT_EQ(context.config.identifier, "com.varnelo.desktop");
    EXPECT_FALSE(context.config.main_binary_name.has_value());

    EXPECT_EQ(context.info.name, "Varnelo");
    EXPECT_EQ(context.info.version, (shell::SemanticVersion{1, 0, 0, "", ""}));
    EXPECT_EQ(context.info.authors, "VARNELO");
    EXPECT_EQ(context.info.description, "VARNELO Desktop - Belgian Invoicing Platform");
    EXPECT_EQ(context.info.package_name, "varnelo-desktop");
}

TEST(AppConfig, HasExactlyTheMainWindow) {
    // A host with a port shows how the start address is put together. The port 8443 goes into
    // url.port and into the text, with /login and desktop=1 added as path and query.
    const shell::AppContext context = build("app.varnelo.test:8443");
    ASSERT_EQ(context.config.windows.size(), 1u);
    const shell::WindowSpec& main = context.config.windows.front();
    EXPECT_EQ(main.label, "main");
    EXPECT_TRUE(main.create);
    EXPECT_EQ(main.url.scheme, "https");
    EXPECT_EQ(main.url.host, "app.varnelo.test");
    EXPECT_EQ(main.url.port, 8443);
    EXPECT_EQ(main.url.path, "/login");
    EXPECT_EQ(main.url.query, "desktop=1");
    EXPECT_EQ(main.url.text, "https://app.varnelo.test:8443/login?desktop=1");
    EXPECT_EQ(main.title, "Varnelo - Belgian Invoicing");
    EXPECT_EQ(main.user_agent, "Varnelo-Desktop/1.0");
    EXPECT_EQ(main.width, 1400.0);
    EXPECT_EQ(main.height, 900.0);
    EXPECT_EQ(main.min_width, 1024.0);
    EXPECT_EQ(main.min_height, 700.0);
    // Position and maximum size are left unset. The window is placed by center instead, and only
    // its minimum size is bounded.
    EXPECT_FALSE(main.x || main.y || main.max_width || main.max_height);
    EXPECT_TRUE(main.center && main.resizable && main.maximizable && main.minimizable &&
                main.closable);
    EXPECT_FALSE(main.fullscreen || main.maximized);
    EXPECT_TRUE(main.visible && main.focus && main.focusable);
    EXPECT_TRUE(main.decorations && main.shadow);
    EXPECT_FALSE(main.transparent || main.always_on_top || main.always_on_bottom ||
                 main.skip_taskbar || main.content_protected || main.visible_on_all_workspaces);
    EXPECT_EQ(main.devtools, true);
    EXPECT_FALSE(main.zoom_hotkeys_enabled);
    EXPECT_TRUE(main.drag_drop_enabled);
    EXPECT_FALSE(main.incognito);
}

TEST(AppConfig, SecurityBuildAndPackagingSections) {
    const shell::AppContext context = build("app.varnelo.test");
    const shell::AppConfig& config = context.config;
    EXPECT_FALSE(config.security.content_security_policy ||
                 config.security.dev_content_security_policy);
    EXPECT_FALSE(config.security.freeze_prototype);
    EXPECT_FALSE(config.security.asset_protocol_enabled);
    EXPECT_TRUE(config.security.asset_protocol_scope.empty());
    EXPECT_FALSE(config.security.isolation);
    EXPECT_TRUE(config.global_page_api);

    // Both addresses must exist before they are dereferenced. The frontend location is the host's
    // root, while the main window opens /login, and dev_url equals the frontend location.
    ASSERT_TRUE(config.frontend_location && config.dev_url);
    EXPECT_EQ(config.frontend_location->text, "https://app.varnelo.test/");
    EXPECT_EQ(config.dev_url->text, config.frontend_location->text);

    // Vector equality compares element by element, so this also fixes the order of the packaging
    // icons.
    EXPECT_EQ(config.packaging.icons,
              (std::vector<std::string>{"icons/32x32.png", "icons/64x64.png", "icons/128x128.png",
                                        "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico",
                                        "icons/icon.png"}));
    EXPECT_EQ(config.packaging.webview_install_mode,
              shell::WebviewInstallMode::DownloadBootstrapper);
    EXPECT_TRUE(config.packaging.webview_install_silent);
    EXPECT_TRUE(config.service_settings.empty());
    EXPECT_TRUE(context.frontend_files.empty());
}

TEST(AppConfig, CarriesA32PixelDefaultWindowIcon) {
    const shell::AppContext context = build();
    ASSERT_TRUE(context.default_window_icon.has_value());
    EXPECT_EQ(context.default_window_icon->width, 32);
    EXPECT_EQ(context.default_window_icon->height, 32);
    // 32 * 32 pixels at 4 bytes of RGBA each gives 4096.
    EXPECT_EQ(context.default_window_icon->rgba.size(), 4096u);
}

TEST(AppConfig, AStartAddressThatDoesNotParseIsFatal) {
    // Rejected hosts: a blank inside the name, an empty host, a bracketed address with non-hex
    // digits, a non-numeric port and a path separator.
    for (std::string_view host : {"exa mple.be", "", "[::zz]", "host:port", "a/b"}) {
        auto context = varnelo::build_app_context(host);
        EXPECT_FALSE(context.ok()) << "host '" << host << "' was accepted";
    }
}

}  // namespace
