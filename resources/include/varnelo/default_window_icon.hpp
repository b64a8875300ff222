#pragma once

#include "shell/icon.hpp"

namespace varnelo {

// The picture of the executable's 32 x 32 icon as raw RGBA pixels. It refers to constant data
// compiled into the program, so every call returns the same pixels without decoding anything.
shell::Icon default_window_icon();

}  // namespace varnelo
