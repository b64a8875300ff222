// A plain placeholder picture until the product artwork is generated into the build.
#include <array>
#include <cstdint>

#include "config/default_icon.hpp"

namespace varnelo {
namespace {

constexpr int kSize = 32;

// Evaluated at compile time. There are four bytes per pixel, in R, G, B, A order, so 32 × 32 × 4 =
// 4096 bytes.
constexpr std::array<std::uint8_t, kSize * kSize * 4> make_placeholder() {
    std::array<std::uint8_t, kSize * kSize * 4> pixels{};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // A frame three pixels wide: x or y in 0–2 or 29–31 is white, and the inside takes the
            // fill colour.
            const bool border = x < 3 || y < 3 || x >= kSize - 3 || y >= kSize - 3;
            // Row-major offset: for example, pixel x=2, y=1 starts at (1 × 32 + 2) × 4 = 136.
            const std::size_t i = static_cast<std::size_t>(y * kSize + x) * 4;
            pixels[i + 0] = border ? 0xff : 0x1a;
            pixels[i + 1] = border ? 0xff : 0x23;
            pixels[i + 2] = border ? 0xff : 0x7e;
            // Alpha is fully opaque for every pixel, frame and fill alike.
            pixels[i + 3] = 0xff;
        }
    }
    return pixels;
}

constexpr auto kPixels = make_placeholder();

}  // namespace

// Width and height both come from kSize, which matches the size kPixels was built with.
shell::Icon default_window_icon() {
    return shell::Icon{kSize, kSize, kPixels};
}

}  // namespace varnelo
