#pragma once

#include "shell/app.hpp"

namespace varnelo {

// Runs once, right after the main window exists: menu bar, tray icon, download notice.
shell::Status run_setup_step(shell::ShellApp& app);

}  // namespace varnelo
