#pragma once

#include <string_view>

#include "shell/config.hpp"

namespace varnelo {

inline constexpr char kProductName[] = "Varnelo";
inline constexpr char kVersion[] = "1.0.0";
inline constexpr char kIdentifier[] = "com.varnelo.desktop";

// Builds AppConfig and everything that travels with it (application information, page
// permissions, the default window icon, the page-global scripts). Any parse failure is fatal.
shell::Result<shell::AppContext> build_app_context(std::string_view service_host);

shell::Result<shell::AppInfo> make_app_info();

}  // namespace varnelo
