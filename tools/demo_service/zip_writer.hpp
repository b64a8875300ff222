#pragma once
// Writes a ZIP archive with stored (uncompressed) entries: enough for the small office
// documents the demo service hands out.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace demo {

struct ZipEntry {
    std::string name;
    std::string content;
};

std::string stored_zip(const std::vector<ZipEntry>& entries);

}  // namespace demo
