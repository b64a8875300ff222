#pragma once
// The Varnelo application on the in-process backend: the real configuration and setup step,
// with native events queued by the test.

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "app/setup_step.hpp"
#include "config/app_config.hpp"
#include "shell/app.hpp"
#include "testing/test_backend.hpp"

namespace varnelo::testing {

inline shell::AppContext real_context() {
    auto context = build_app_context("app.varnelo.test");
    EXPECT_TRUE(context.ok());
    return std::move(context).value();
}

// The configuration with the main window renamed, so a window exists but none is "main".
inline shell::AppContext context_without_main_window() {
    shell::AppContext context = real_context();
    context.config.windows.at(0).label = "other";
    return context;
}

struct AppHarness {
    shell::testing::TestBackend* backend = nullptr;
    std::optional<shell::Application> app;

    explicit AppHarness(shell::AppContext context = real_context(),
                        shell::SetupStep setup = &run_setup_step) {
        auto owned = std::make_unique<shell::testing::TestBackend>();
        backend = owned.get();
        shell::AppBuilder builder;
        builder.setup(std::move(setup));
        auto built = builder.build(std::move(context), std::move(owned));
        EXPECT_TRUE(built.ok());
        app.emplace(std::move(built).value());
    }

    void menu_event(std::string id) {
        backend->queue([id = std::move(id)](shell::BackendHost& host) { host.on_menu_event(id); });
    }
    void tray_event(shell::TrayEvent event) {
        backend->queue([event](shell::BackendHost& host) { host.on_tray_event("tray-1", event); });
    }
    int run() { return app->run(); }

    shell::testing::TestWindowState& window(const std::string& label = "main") {
        return *backend->windows.at(label);
    }
};

}  // namespace varnelo::testing
