#pragma once
// Everything the portable core and the backends call from a platform's C callbacks or window
// procedures goes through here: nothing may unwind into the platform's code.

#include <cstdio>
#include <exception>

namespace shell {

template <class F>
void call_guarded(const char* what, F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "varnelo: %s failed: %s\n", what, e.what());
    } catch (...) {
        std::fprintf(stderr, "varnelo: %s failed\n", what);
    }
}

}  // namespace shell
