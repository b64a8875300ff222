#include "shell/backend.hpp"

namespace shell {

std::unique_ptr<Backend> make_platform_backend(const PlatformOptions&) {
    return nullptr;
}

}  // namespace shell
