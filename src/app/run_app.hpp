#pragma once

#include "shell/app.hpp"

namespace varnelo {

// Assembles the application and runs it on the calling thread; returns the exit code.
int run_app(shell::SetupStep setup);

}  // namespace varnelo
