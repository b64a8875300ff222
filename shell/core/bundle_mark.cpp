#include "shell/bundle_mark.hpp"

#include <cstdint>

namespace shell {
namespace {

struct BundleMark {
    const char* text;
    std::uint64_t length;
};
static_assert(sizeof(BundleMark) == 16, "the packager expects an 8-byte address and length");

// A plain array rather than a string literal: the linker may share identical string literals,
// and the packager must be able to rewrite these bytes without changing any other text.
__attribute__((used)) const char bundle_mark_text[3] = {'N', 'S', 'S'};

// Writable initialised data in a section of its own, so that a packager finds it by name.
__attribute__((section(".vbundle"), used)) BundleMark bundle_mark = {bundle_mark_text, 3};

}  // namespace

std::optional<std::string_view> read_bundle_type() {
    // The bytes change after linking, so the compiler must not fold the values it sees here.
    const volatile BundleMark* mark = &bundle_mark;
    const char* text = mark->text;
    const std::uint64_t length = mark->length;
    if (length != 3 || text == nullptr) {
        return std::nullopt;
    }
    char copy[3];
    for (int i = 0; i < 3; ++i) {
        copy[i] = static_cast<const volatile char*>(text)[i];
    }
    // The result must outlive the copy: answer with the table's own text.
    return bundle_type_from_mark(copy, 3);
}

}  // namespace shell
