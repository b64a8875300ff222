#pragma once
// The application as the window shell runs it: built once from the builder, then driven by
// events on the main thread until it exits.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/config.hpp"
#include "shell/ipc.hpp"
#include "shell/menu.hpp"
#include "shell/result.hpp"
#include "shell/service.hpp"
#include "shell/tray.hpp"
#include "shell/window.hpp"

namespace shell {

class Backend;
class IpcBridge;
class ShellCore;
class TrayIcon;

using SetupStep = std::function<Status(ShellApp&)>;

class TrayIcon {
  public:
    virtual ~TrayIcon() = default;
    virtual ShellApp& app() = 0;
    virtual const std::string& id() const = 0;
};

class ShellApp {
  public:
    virtual ~ShellApp() = default;

    // The window with this label, or nullptr once it is gone. Valid until the handler returns.
    virtual Window* window(std::string_view label) = 0;

    // Posts an exit request with this code and returns. Without a running loop it ends the
    // process at once with the code.
    virtual void exit(int code) = 0;

    // Installs the application-wide menu bar; returns the bar it replaces, if any.
    virtual Result<std::optional<MenuBar>> set_app_menu(MenuBar bar) = 0;
    virtual void add_menu_handler(MenuHandler handler) = 0;
    virtual Result<TrayIcon*> add_tray_icon(TrayIconSpec definition, TrayIconHandler handler) = 0;

    virtual const AppContext& context() const = 0;
};

// Owns the running application until the event loop ends.
class Application {
  public:
    explicit Application(std::unique_ptr<ShellCore> core);
    ~Application();
    Application(Application&&) noexcept;
    Application& operator=(Application&&) noexcept;

    // Hands the calling thread to the event loop: creates the windows, runs the setup step,
    // dispatches events. Returns the exit code (101 after a fatal start-up failure).
    int run();
    ShellApp& app();

  private:
    std::unique_ptr<ShellCore> core_;
};

class AppBuilder {
  public:
    AppBuilder();
    ~AppBuilder();
    AppBuilder(AppBuilder&&) noexcept;
    AppBuilder& operator=(AppBuilder&&) noexcept;

    // Page-side services, in registration order.
    AppBuilder& add_service(std::unique_ptr<PageService> service);
    // Runs once, right after the windows marked for creation exist.
    AppBuilder& setup(SetupStep step);
    AppBuilder& commands(CommandTable table);
    // Where the app page service reads the installer kind from; without one it answers null.
    AppBuilder& bundle_type(std::function<std::optional<std::string>()> reader);

    Result<Application> build(AppContext context, std::unique_ptr<Backend> backend);

  private:
    std::vector<std::unique_ptr<PageService>> services_;
    SetupStep setup_;
    CommandTable commands_;
    std::function<std::optional<std::string>()> bundle_type_;
};

}  // namespace shell
