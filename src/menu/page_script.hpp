#pragma once
// The one way the application acts on the content of a page: a constant script handed to a
// window's web view, evaluated in whatever document it shows, without waiting for it.

#include <string_view>

#include "shell/result.hpp"
#include "shell/window.hpp"

namespace varnelo {

using PageScript = std::string_view;

// The error only says the script could not be handed over; what the script does in the page
// never comes back. Callers drop the error.
shell::Status eval_page_script(shell::Window& window, PageScript script);

}  // namespace varnelo
