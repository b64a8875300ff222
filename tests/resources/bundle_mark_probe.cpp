// Prints the installer kind its own bundle mark names, or "none"; the packaging tool's tests
// patch copies of this program and run them.
#include <cstdio>
#include <string>

#include "shell/bundle_mark.hpp"

int main() {
    const auto kind = shell::read_bundle_type();
    std::puts(kind ? std::string(*kind).c_str() : "none");
    return 0;
}
