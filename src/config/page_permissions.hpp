#pragma once

#include <string_view>
#include <vector>

#include "shell/acl.hpp"

namespace varnelo {

// The operations the service's own pages may call, in resolved form, with the permission
// catalogue of every service beside them.
shell::Acl make_page_permissions();

// The permissions granted to the main window, as identifiers of the catalogue. Resolving
// them through the catalogue gives exactly the allowed table of make_page_permissions().
std::vector<std::string_view> granted_permissions();

// The page-global scripts, in installation order: the shell's page API, then the sections
// of the desktop-notification and shell-access services.
std::vector<std::string_view> page_global_scripts();

}  // namespace varnelo
