#pragma once

#include <string_view>
#include <vector>

#include "shell/acl.hpp"

namespace varnelo {

// The operations the service's own pages may call, in resolved form.
shell::Acl make_page_permissions();

// The page-global scripts, in installation order: the shell's page API, then the sections
// of the desktop-notification and shell-access services.
std::vector<std::string_view> page_global_scripts();

}  // namespace varnelo
