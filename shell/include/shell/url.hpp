#pragma once
// Absolute URLs, parsed by the platform's own URL parser (GLib's GUri on Linux).

#include <optional>
#include <string>
#include <string_view>

#include "shell/result.hpp"

namespace shell {

struct Url {
    std::string scheme;  // lower case
    std::string userinfo;
    std::string host;  // lower case; IPv6 literals without brackets
    std::optional<int> port;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
    std::string text;  // the normalised, absolute form

    // Parses an absolute URL; relative references and malformed texts are errors.
    static Result<Url> parse(std::string_view text);

    // The port a connection uses: the explicit one, else the scheme's default (-1 if none).
    int effective_port() const;
    bool same_origin(const Url& other) const;
};

// Default port of a scheme, or -1 when the scheme has none.
int default_port_for_scheme(std::string_view scheme);

}  // namespace shell
