#pragma once

#include <optional>
#include <string_view>

namespace demo {

struct StaticFile {
    std::string_view content_type;
    std::string_view body;
};

// The file served under /static/<name>, if there is one.
std::optional<StaticFile> static_file(std::string_view name);

}  // namespace demo
