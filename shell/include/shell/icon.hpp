#pragma once

#include <cstdint>
#include <span>

namespace shell {

// Raw 8-bit RGBA pixels, rows from top to bottom; references constant data, never owns it.
struct Icon {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> rgba;

    bool valid() const {
        return width > 0 && height > 0 &&
               rgba.size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

}  // namespace shell
