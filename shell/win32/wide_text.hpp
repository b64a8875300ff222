#pragma once
// UTF-8 (the shell's text) to and from UTF-16 (Windows' text), failing on invalid input
// instead of substituting replacement characters.

#include <string>
#include <string_view>

#include "shell/result.hpp"

namespace shell::win32 {

Result<std::wstring> to_wide(std::string_view utf8);
// Fails on an unpaired surrogate.
Result<std::string> to_utf8(std::wstring_view utf16);

}  // namespace shell::win32
