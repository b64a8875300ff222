#include "config/page_permissions.hpp"

namespace varnelo {

shell::Acl make_page_permissions() {
    return {};
}

std::vector<std::string_view> page_global_scripts() {
    return {};
}

}  // namespace varnelo
