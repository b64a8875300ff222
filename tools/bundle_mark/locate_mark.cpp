/*
 * Picks the ELF or PE locator from the file's leading magic bytes. It also holds the two checks
 * both locators end with: the recorded length must be exactly 3, and the 3 bytes found must name a
 * known code.
 */
#include "locate_mark.hpp"

#include <string>
#include <utility>

#include "shell/bundle_mark.hpp"

namespace bundle_mark {

shell::Result<MarkLocation> locate_mark(Bytes file) {
    constexpr std::string_view kElfMagic("\177ELF", 4);
    // text_at returns an empty view for a file shorter than 4 bytes, so such a file falls through
    // both tests to the error.
    if (text_at(file, 0, 4) == kElfMagic) {
        return locate_elf_mark(file);
    }
    if (text_at(file, 0, 2) == "MZ") {
        return locate_pe_mark(file);
    }
    return shell::error("neither an ELF nor a PE executable");
}

shell::Status check_mark_length(std::uint64_t length) {
    if (length != 3) {
        return shell::error("the mark records length " + std::to_string(length) + ", expected 3");
    }
    return shell::success();
}

shell::Result<MarkLocation> check_mark_text(Bytes file, std::uint64_t text_offset,
                                            std::string format) {
    const std::string_view text = text_at(file, text_offset, 3);
    if (text.empty()) {
        return shell::error("the mark's text lies outside the file");
    }
    if (!shell::bundle_type_from_mark(text.data(), 3)) {
        return shell::error("the mark's address does not lead to a known code");
    }
    return MarkLocation{text_offset, std::move(format)};
}

}  // namespace bundle_mark
