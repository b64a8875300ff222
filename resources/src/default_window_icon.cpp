#include "varnelo/default_window_icon.hpp"

#include <array>
#include <cstdint>

namespace varnelo {

namespace icon_data {
// Defined in the source generated from icons/32x32.png at build time.
extern const std::array<std::uint8_t, 32 * 32 * 4> default_window_rgba;
}  // namespace icon_data

shell::Icon default_window_icon() {
    return shell::Icon{32, 32, icon_data::default_window_rgba};
}

}  // namespace varnelo
