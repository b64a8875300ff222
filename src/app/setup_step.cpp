#include "app/setup_step.hpp"

namespace varnelo {

shell::Status run_setup_step(shell::ShellApp&) {
    return shell::success();
}

}  // namespace varnelo
