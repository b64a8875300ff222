/*
 * Asks the shell to end the application with exit code 0.
 */
#include "app/exit_app.hpp"

namespace varnelo {

void exit_app(shell::ShellApp& app) {
    app.exit(0);
}

}  // namespace varnelo
