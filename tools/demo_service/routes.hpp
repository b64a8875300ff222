#pragma once
// What each origin answers. Pure: a request in, a response out; the server glue does the rest.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "request_log.hpp"

namespace demo {

struct SiteConfig {
    std::uint16_t service_port = 0;
    std::uint16_t foreign_port = 0;
    std::uint16_t http_port = 0;
    std::string login_page;  // see Options::login_page
};

struct Request {
    Origin origin = Origin::service;
    std::string method;
    std::string path;
    std::string query;
    std::optional<std::string> cookies;
    std::string body;
};

struct Response {
    unsigned status = 200;
    std::string content_type;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

Response route(const Request& request, const SiteConfig& site);

}  // namespace demo
