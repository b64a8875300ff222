#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "shell/result.hpp"

namespace shell {

// Runs work on a new thread with the given stack size and joins it. The error describes why
// the thread could not be started (the operating system's reason).
Status run_on_thread_with_stack(std::size_t stack_bytes, std::string_view name,
                                const std::function<void()>& work);

}  // namespace shell
