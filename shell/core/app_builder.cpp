/*
 * Application owns a ShellCore and forwards run() to it; app() hands the same core out as a
 * ShellApp. AppBuilder gathers page services, a setup step, a command table and a bundle-type
 * reader. build checks the backend, the identifier and the window labels, and then moves
 * everything it gathered into a new ShellCore. Because the builder's members are moved out, a
 * second build from the same builder starts with none of them.
 */
#include "core/shell_core.hpp"

namespace shell {

Application::Application(std::unique_ptr<ShellCore> core) : core_(std::move(core)) {}
Application::~Application() = default;
Application::Application(Application&&) noexcept = default;
Application& Application::operator=(Application&&) noexcept = default;

int Application::run() {
    return core_->run();
}
ShellApp& Application::app() {
    return *core_;
}

AppBuilder::AppBuilder() = default;
AppBuilder::~AppBuilder() = default;
AppBuilder::AppBuilder(AppBuilder&&) noexcept = default;
AppBuilder& AppBuilder::operator=(AppBuilder&&) noexcept = default;

// A null service is silently dropped, so ShellCore never receives an empty pointer from here.
AppBuilder& AppBuilder::add_service(std::unique_ptr<PageService> service) {
    if (service) {
        services_.push_back(std::move(service));
    }
    return *this;
}

AppBuilder& AppBuilder::setup(SetupStep step) {
    setup_ = std::move(step);
    return *this;
}

AppBuilder& AppBuilder::commands(CommandTable table) {
    commands_ = std::move(table);
    return *this;
}

AppBuilder& AppBuilder::bundle_type(std::function<std::optional<std::string>()> reader) {
    bundle_type_ = std::move(reader);
    return *this;
}

// The checks run in this order and the first failure wins. For example, with no backend and an
// empty identifier, only "no platform backend" is reported.
Result<Application> AppBuilder::build(AppContext context, std::unique_ptr<Backend> backend) {
    if (!backend) {
        return Error{"no platform backend"};
    }
    if (context.config.identifier.empty()) {
        return Error{"the configuration has no identifier"};
    }
    // Only an empty label is refused here; duplicate labels pass this check.
    for (const WindowSpec& definition : context.config.windows) {
        if (definition.label.empty()) {
            return Error{"a window of the configuration has no label"};
        }
    }
    return Application(std::make_unique<ShellCore>(std::move(context), std::move(backend),
                                                   std::move(services_), std::move(setup_),
                                                   std::move(commands_), std::move(bundle_type_)));
}

}  // namespace shell
