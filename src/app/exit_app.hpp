#pragma once

#include "shell/app.hpp"

namespace varnelo {

// Ends the application with exit code 0. Without a running event loop the process ends at
// once, after the window shell's clean-up.
void exit_app(shell::ShellApp& app);

}  // namespace varnelo
