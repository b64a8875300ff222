#include "downloads/command_table.hpp"

namespace varnelo {

bool dispatch_command(shell::CommandCall&) {
    return false;
}

}  // namespace varnelo
