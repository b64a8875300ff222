#pragma once
// Notifications through the notification area, for the page services.

#include <string_view>

#include "shell/result.hpp"

namespace shell::win32 {

// Shows a balloon from the running application's tray icon; an error when there is none.
Status show_balloon(std::string_view title, std::string_view text);

}  // namespace shell::win32
