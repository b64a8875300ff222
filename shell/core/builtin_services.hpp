#pragma once
// The window shell's own page services. Each answers the operations it implements on this
// platform and leaves the others (returns false) for the bridge's not-found answer.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/event_hub.hpp"
#include "shell/service.hpp"

namespace shell {

// Reads the installer kind this executable was packaged for, if it carries one.
using BundleTypeReader = std::function<std::optional<std::string>()>;

// "app": name, version, identifier, bundle_type, shell_version, register_listener,
// remove_listener.
std::unique_ptr<PageService> make_app_service(EventHub& events, BundleTypeReader bundle_type);
// "window": the calling window's state, title, close, maximise and minimise.
std::unique_ptr<PageService> make_window_service();
// "webview": the web views, their size and position.
std::unique_ptr<PageService> make_webview_service();
// "event": listen, unlisten, emit, emit_to.
std::unique_ptr<PageService> make_event_service(EventHub& events);
// "path": path arithmetic on the platform's path functions.
std::unique_ptr<PageService> make_path_service();

// The window shell's own version, as the app service reports it.
inline constexpr std::string_view kShellVersion = "1.0.0";

}  // namespace shell
