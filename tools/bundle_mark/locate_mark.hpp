#pragma once

#include <cstdint>
#include <string>

#include "le_bytes.hpp"
#include "shell/result.hpp"

namespace bundle_mark {

// Where the three bytes of a bundle mark's text lie in an executable file.
struct MarkLocation {
    std::uint64_t text_offset = 0;
    std::string format;  // "ELF64" or "PE32+", for messages
};

// Finds the mark section of a linked ELF64 or PE32+ executable and follows its address to the
// text in the file. Refuses a missing or duplicated section, a section that is not 16 bytes of
// writable initialised data, a length other than 3, an address that leads outside read-only
// file-backed data, and a text that is not one of the known codes.
shell::Result<MarkLocation> locate_mark(Bytes file);

shell::Result<MarkLocation> locate_elf_mark(Bytes file);
shell::Result<MarkLocation> locate_pe_mark(Bytes file);

// Checks shared by both formats: the recorded length, and the text the address leads to.
shell::Status check_mark_length(std::uint64_t length);
shell::Result<MarkLocation> check_mark_text(Bytes file, std::uint64_t text_offset,
                                            std::string format);

}  // namespace bundle_mark
