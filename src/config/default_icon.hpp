#pragma once

#include "shell/icon.hpp"

namespace varnelo {

// The default window icon: 32x32 RGBA, constant data of the executable.
shell::Icon default_window_icon();

}  // namespace varnelo
