#pragma once
// Command line of the demo service.

#include <cstdint>
#include <string>
#include <vector>

#include "shell/result.hpp"

namespace demo {

struct Options {
    std::uint16_t service_port = 0;
    std::uint16_t foreign_port = 0;
    std::uint16_t http_port = 0;
    std::string cert_file;
    std::string key_file;
    std::string log_file;
    std::string ready_file;
    // Path (with an optional query) whose page GET /login serves instead of the sign-in form,
    // so that a test can make any page the first document the desktop shell shows.
    std::string login_page;
};

shell::Result<Options> parse_options(const std::vector<std::string>& args);

const char* usage();

}  // namespace demo
