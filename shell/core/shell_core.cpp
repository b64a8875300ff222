/*
 * Runs the shell. It owns the configuration, backend, page services, windows, tray icons and IPC
 * bridge, and it receives the backend's callbacks. run hands control to the backend's loop, and
 * on_ready then creates the configured windows and runs the setup step, ending with code 101 on
 * failure. Menu, tray, page, window and document callbacks reach handlers or the bridge through
 * call_guarded, so no exception unwinds into platform code. Windows that the platform destroys are
 * parked in closed_windows_ and freed at the start of the next menu, tray, page or window event.
 */
#include "core/shell_core.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "core/guarded_call.hpp"
#include "core/ipc_bridge.hpp"

namespace shell {

// Pairs a native tray with its handler; deliver does nothing when the handler is empty.
class ShellCore::CoreTrayIcon final : public TrayIcon {
  public:
    CoreTrayIcon(ShellApp& app, std::unique_ptr<NativeTray> native, TrayIconHandler handler)
        : app_(app), native_(std::move(native)), handler_(std::move(handler)) {}

    ShellApp& app() override { return app_; }
    const std::string& id() const override { return native_->id(); }
    void deliver(const TrayEvent& event) {
        if (handler_) {
            handler_(*this, event);
        }
    }

  private:
    ShellApp& app_;
    std::unique_ptr<NativeTray> native_;
    TrayIconHandler handler_;
};

// The bridge keeps a reference to services_ rather than its own list, so services are looked up in
// the member that ShellCore owns.
ShellCore::ShellCore(AppContext context, std::unique_ptr<Backend> backend,
                     std::vector<std::unique_ptr<PageService>> services, SetupStep setup,
                     CommandTable commands, std::function<std::optional<std::string>()> bundle_type)
    : context_(std::move(context)),
      backend_(std::move(backend)),
      services_(std::move(services)),
      setup_(std::move(setup)),
      bridge_(std::make_unique<IpcBridge>(*this, services_, std::move(commands),
                                          std::move(bundle_type))) {}

ShellCore::~ShellCore() {
    // Platform objects go before the backend that made them.
    tray_icons_.clear();
    windows_.clear();
    closed_windows_.clear();
}

// running_ tells exit whether there is a loop to post to. After the loop ends, platform objects
// are freed while the backend still exists.
int ShellCore::run() {
    running_ = true;
    const int code = backend_->run(*this);
    running_ = false;
    tray_icons_.clear();
    windows_.clear();
    closed_windows_.clear();
    return code;
}

Window* ShellCore::window(std::string_view label) {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second.get();
}

void ShellCore::exit(int code) {
    // If there is no running loop, or post_exit refuses, control falls through to an immediate
    // exit.
    if (running_ && backend_->post_exit(code)) {
        return;
    }
    // No loop to post to: clean up here and end the process with the code.
    tray_icons_.clear();
    windows_.clear();
    closed_windows_.clear();
    std::fflush(nullptr);
    // std::exit does not unwind the stack, so objects that callers own would never be destroyed;
    // the containers are cleared beforehand.
    std::exit(code);
}

Result<std::optional<MenuBar>> ShellCore::set_app_menu(MenuBar bar) {
    if (auto status = backend_->set_app_menu(bar); !status) {
        return status.error();
    }
    // Returns the previous bar, or nothing on the first call. The stored bar changes only after
    // the backend has accepted the new one.
    return std::exchange(app_menu_, std::move(bar));
}

void ShellCore::add_menu_handler(MenuHandler handler) {
    // Handlers are called with the list held; registering from inside one is not allowed.
    if (dispatching_menu_event_ || !handler) {
        return;
    }
    menu_handlers_.push_back(std::move(handler));
}

Result<TrayIcon*> ShellCore::add_tray_icon(TrayIconSpec definition, TrayIconHandler handler) {
    auto native = backend_->create_tray(definition);
    if (!native) {
        return native.error();
    }
    tray_icons_.push_back(
        std::make_unique<CoreTrayIcon>(*this, std::move(native).value(), std::move(handler)));
    // The pointer stays valid as the vector grows, because each icon lives in its own unique_ptr;
    // it dies when run ends or exit clears the list.
    return static_cast<TrayIcon*>(tray_icons_.back().get());
}

void ShellCore::on_ready() {
    // Windows are created before the setup step, so the setup step can already find them through
    // window().
    if (auto status = create_configured_windows(); !status) {
        fail_startup("Failed to setup app: " + status.error().message);
        return;
    }
    if (setup_) {
        Status status = success();
        try {
            // Exceptions from the hook are turned into errors and take the same failure path as a
            // returned error.
            status = setup_(*this);
        } catch (const std::exception& e) {
            status = Error{e.what()};
        } catch (...) {
            status = Error{"unknown failure"};
        }
        if (!status) {
            fail_startup("Failed to setup app: error encountered during setup hook: " +
                         status.error().message);
        }
    }
}

Status ShellCore::create_configured_windows() {
    const WebViewSetup setup = webview_setup();
    for (const WindowSpec& definition : context_.config.windows) {
        // Specs marked not to be created are left for later.
        if (!definition.create) {
            continue;
        }
        auto created = backend_->create_window(definition, setup);
        if (!created) {
            // The first failure stops creation; windows made before it stay in windows_.
            return created.error();
        }
        // A repeated label replaces the earlier window under that label.
        windows_[definition.label] = std::move(created).value();
    }
    return success();
}

WebViewSetup ShellCore::webview_setup() const {
    WebViewSetup setup;
    setup.profile_name = context_.config.identifier;
    setup.icon = context_.default_window_icon;
    // The global page scripts are added only when the global page API is enabled; service scripts
    // are always added.
    if (context_.config.global_page_api) {
        for (std::string_view script : context_.page_global_scripts) {
            setup.document_scripts.emplace_back(script);
        }
    }
    for (const auto& service : services_) {
        if (auto script = service->document_script(); !script.empty()) {
            setup.document_scripts.emplace_back(script);
        }
    }
    return setup;
}

void ShellCore::fail_startup(const std::string& message) {
    std::cerr << message << std::endl;
    // When there is no loop to take the exit code, the process ends here with the same code.
    if (!backend_->post_exit(101)) {
        std::exit(101);
    }
}

void ShellCore::on_window_destroyed(const std::string& label) {
    auto it = windows_.find(label);
    if (it == windows_.end()) {
        return;
    }
    // The native window is being torn down right now; its owner dies after this event.
    closed_windows_.push_back(std::move(it->second));
    windows_.erase(it);
    if (windows_.empty()) {
        // Closing the last window asks the loop to end with code 0.
        backend_->post_exit(0);
    }
}

void ShellCore::on_menu_event(const std::string& id) {
    // Windows closed in earlier callbacks are freed here, after their platform teardown has
    // finished.
    closed_windows_.clear();
    dispatching_menu_event_ = true;
    const MenuEvent event{id};
    // Handlers run in the order they were added; one that throws does not stop the others.
    for (const MenuHandler& handler : menu_handlers_) {
        call_guarded("menu handler", [&] { handler(*this, event); });
    }
    dispatching_menu_event_ = false;
}

void ShellCore::on_tray_event(const std::string& tray_id, const TrayEvent& event) {
    closed_windows_.clear();
    for (auto& icon : tray_icons_) {
        // Only the first icon with a matching id receives the event.
        if (icon->id() == tray_id) {
            call_guarded("tray icon handler", [&] { icon->deliver(event); });
            return;
        }
    }
}

void ShellCore::on_page_message(PageMessage message) {
    closed_windows_.clear();
    call_guarded("page call", [&] { bridge_->dispatch(std::move(message)); });
}

void ShellCore::on_window_event(const std::string& label, const std::string& event,
                                const nlohmann::json& payload) {
    closed_windows_.clear();
    call_guarded("window event", [&] { bridge_->on_window_event(label, event, payload); });
}

void ShellCore::on_document_committed(const std::string& webview_label) {
    call_guarded("document commit", [&] { bridge_->on_document_committed(webview_label); });
}

}  // namespace shell
