#pragma once

#include "shell/ipc.hpp"

namespace varnelo {

// The application's page-callable commands. Returns whether the call was handled.
bool dispatch_command(shell::CommandCall& call);

}  // namespace varnelo
