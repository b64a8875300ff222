#pragma once

#include <string_view>

#include "shell/config.hpp"

namespace varnelo {

inline constexpr char kMainWindowLabel[] = "main";
inline constexpr char kWindowTitle[] = "Varnelo - Belgian Invoicing";
inline constexpr char kUserAgent[] = "Varnelo-Desktop/1.0";

// MainWindowSpec: the one window of the application, on the service's login page.
shell::Result<shell::WindowSpec> make_main_window_spec(std::string_view service_host);

}  // namespace varnelo
