#pragma once
// The platform seam. A backend translates native events and calls; it decides nothing.
// Everything here runs on the thread that runs the event loop.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/config.hpp"
#include "shell/ipc.hpp"
#include "shell/menu.hpp"
#include "shell/result.hpp"
#include "shell/tray.hpp"
#include "shell/window.hpp"

namespace shell {

// What the portable core hears from a backend.
class BackendHost {
  public:
    virtual ~BackendHost() = default;
    // The event loop runs: create the windows, run the setup step. An error ends the loop
    // with exit code 101 after the message has been written.
    virtual void on_ready() = 0;
    // A window was destroyed (close box, system close, close()); it is gone from lookups.
    virtual void on_window_destroyed(const std::string& label) = 0;
    virtual void on_menu_event(const std::string& id) = 0;
    virtual void on_tray_event(const std::string& tray_id, const TrayEvent& event) = 0;
    virtual void on_page_message(PageMessage message) = 0;
    // Window events for pages (e.g. "drag-drop" with the dropped paths).
    virtual void on_window_event(const std::string& label, const std::string& event,
                                 const nlohmann::json& payload) = 0;
    // A web view has committed a new top-level document; what the old one set up is gone.
    virtual void on_document_committed(const std::string& webview_label) { (void)webview_label; }
};

// What a backend needs to create a window's web view.
struct WebViewSetup {
    std::string profile_name;                   // folder name of the persistent profile
    std::vector<std::string> document_scripts;  // injected at document start, top frame only
    std::optional<Icon> icon;                   // for windows without an icon of their own
};

// The part of a tray icon that lives in the platform.
class NativeTray {
  public:
    virtual ~NativeTray() = default;
    virtual const std::string& id() const = 0;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Runs the event loop on the calling thread until an exit request; returns its code.
    virtual int run(BackendHost& host) = 0;
    // Posts an exit request; false when there is no running loop to post it to.
    virtual bool post_exit(int code) = 0;

    virtual Result<std::unique_ptr<Window>> create_window(const WindowSpec& definition,
                                                          const WebViewSetup& setup) = 0;
    // Shows the bar on every window that has no menu of its own.
    virtual Status set_app_menu(const MenuBar& bar) = 0;
    virtual Result<std::unique_ptr<NativeTray>> create_tray(const TrayIconSpec& definition) = 0;
};

// Settings of the build that only the platform layer reads.
struct PlatformOptions {
    // Trusted for this host only (host without port). Loopback hosts only; see the build.
    std::optional<std::string> pinned_cert_host;
    std::optional<std::string> pinned_cert_pem;
};

// The backend of the platform this binary is built for.
std::unique_ptr<Backend> make_platform_backend(const PlatformOptions& options);

}  // namespace shell
