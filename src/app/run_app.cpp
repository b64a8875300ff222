/*
 * Assembles the application on the calling thread. It registers services, the bundle-type lookup,
 * the setup step and the command dispatcher. It then creates the generated configuration on a
 * helper thread with a larger stack and reads the result once that call returns. Finally it builds
 * and runs the app with the platform backend, and turns any startup failure into a printed message
 * and exit code 101.
 */
#include "app/run_app.hpp"

#include <iostream>
#include <optional>

#include "config/app_config.hpp"
#include "config/build_settings.hpp"
#include "downloads/command_table.hpp"
#include "shell/backend.hpp"
#include "shell/bundle_mark.hpp"
#include "shell/services.hpp"
#include "shell/thread.hpp"

namespace varnelo {
namespace {

constexpr int kStartupFailure = 101;
constexpr std::size_t kConfigThreadStack = 8 * 1024 * 1024;

// In a build with a pinned certificate, the port is stripped from the service host: "[h]:443"
// gives "h" and "h:443" gives "h". Other builds get default options.
shell::PlatformOptions platform_options() {
    shell::PlatformOptions options;
    if constexpr (build::kHasPinnedCertificate) {
        std::string_view host = build::kServiceHost;
        if (host.front() == '[') {
            host = host.substr(1, host.find(']') - 1);
        } else if (const auto colon = host.rfind(':'); colon != std::string_view::npos) {
            host = host.substr(0, colon);
        }
        options.pinned_cert_host = std::string(host);
        options.pinned_cert_pem = std::string(build::kPinnedCertificatePem);
    }
    return options;
}

}  // namespace

int run_app(shell::SetupStep setup) {
    shell::AppBuilder builder;
    // The shell-access service first, then desktop notifications.
    builder.add_service(shell::make_shell_access_service());
    builder.add_service(shell::make_notification_service());
    builder.bundle_type([]() -> std::optional<std::string> {
        if (auto kind = shell::read_bundle_type()) {
            return std::string(*kind);
        }
        return std::nullopt;
    });
    builder.setup(std::move(setup));
    builder.commands(&dispatch_command);

    std::optional<shell::Result<shell::AppContext>> built;
    // Errors are printed inside the thread, and a summary is printed again below.
    auto started = shell::run_on_thread_with_stack(kConfigThreadStack, "gen-config-ctx", [&built] {
        built.emplace(build_app_context(build::kServiceHost));
        if (!built->ok()) {
            std::cerr << "error: " << built->error().message << std::endl;
        }
    });
    if (!started) {
        std::cerr << "unable to create thread with 8MiB stack: " << started.error().message
                  << std::endl;
        return kStartupFailure;
    }
    // built stays empty if the body never ran, which also counts as a failure.
    if (!built || !built->ok()) {
        std::cerr << "failed to create the generated configuration context" << std::endl;
        return kStartupFailure;
    }

    auto app =
        builder.build(std::move(*built).value(), shell::make_platform_backend(platform_options()));
    if (!app) {
        std::cerr << "error while running application: " << app.error().message << std::endl;
        return kStartupFailure;
    }
    return app->run();
}

}  // namespace varnelo
