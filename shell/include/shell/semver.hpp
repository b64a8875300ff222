#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/result.hpp"

namespace shell {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;  // without the leading "-"; empty when absent
    std::string build;        // without the leading "+"; empty when absent

    // "MAJOR.MINOR.PATCH[-PRE][+BUILD]" with decimal numbers without leading zeros and
    // dot-separated identifiers of [0-9A-Za-z-] in the optional parts.
    static Result<SemanticVersion> parse(std::string_view text);
    std::string to_string() const;

    friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

}  // namespace shell
