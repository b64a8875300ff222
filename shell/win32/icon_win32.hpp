#pragma once

#include <cstdint>
#include <span>

#include "shell/result.hpp"
#include "win32/handles.hpp"

namespace shell::win32 {

// An icon from 8-bit RGBA pixels, rows from top to bottom (straight, not premultiplied alpha).
Result<IconHandle> make_icon(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace shell::win32
