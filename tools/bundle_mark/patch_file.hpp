#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "shell/result.hpp"

namespace bundle_mark {

shell::Result<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path);

// Replaces the file with `contents` in one step: the bytes go to a temporary file in the same
// folder, with the original's permissions, which is then renamed over the original. A failure
// at any point leaves the original as it was.
shell::Status replace_file(const std::filesystem::path& path,
                           const std::vector<std::uint8_t>& contents);

}  // namespace bundle_mark
