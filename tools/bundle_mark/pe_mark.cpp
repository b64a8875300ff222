// PE32+ (64-bit Windows) executables.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "locate_mark.hpp"
#include "shell/bundle_mark.hpp"

namespace bundle_mark {
namespace {

// This is the optional-header magic value of the 64-bit PE format; any other value is refused.
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
// This is the index of the base relocation entry in the optional header's data directory array,
// whose entries are 8 bytes each (RVA, then size).
constexpr std::uint32_t kBaseRelocationDirectory = 5;
constexpr std::uint16_t kRelocationPadding = 0;  // IMAGE_REL_BASED_ABSOLUTE
// This relocation type adds the load delta to a full 64-bit value.
constexpr std::uint16_t kRelocationDir64 = 10;
// These are the section characteristic flags for initialised-data contents and for being writable
// when mapped.
constexpr std::uint32_t kInitialisedData = 0x00000040;
constexpr std::uint32_t kMemWrite = 0x80000000;
constexpr std::uint64_t kSectionHeaderSize = 40;

struct Section {
    std::string_view name;
    std::uint32_t virtual_size = 0;
    std::uint32_t rva = 0;
    std::uint32_t raw_size = 0;
    std::uint32_t raw_offset = 0;
    std::uint32_t characteristics = 0;

    // Bytes of the section that the file holds (the rest is zero-filled when loaded).
    std::uint32_t file_backed() const { return std::min(virtual_size, raw_size); }
};

// Reads the fields at their offsets in a 40-byte section header: name 0–7, virtual size 8, RVA 12,
// raw size 16, raw offset 20, characteristics 36. The dereferences rely on the caller having
// checked that the whole header lies in the file. A name filling all 8 bytes has no NUL, so find
// returns npos and substr keeps all 8 bytes.
Section read_section(Bytes file, std::uint64_t at) {
    std::string_view name = text_at(file, at, 8);
    name = name.substr(0, name.find('\0'));
    return Section{name,
                   *read_le<std::uint32_t>(file, at + 8),
                   *read_le<std::uint32_t>(file, at + 12),
                   *read_le<std::uint32_t>(file, at + 16),
                   *read_le<std::uint32_t>(file, at + 20),
                   *read_le<std::uint32_t>(file, at + 36)};
}

// The section and file offset holding [rva, rva + size).
struct Placement {
    const Section* section = nullptr;
    std::uint64_t offset = 0;
};

// Finds the first section whose file-backed bytes hold the whole range. Testing backed < size
// first lets rva - s.rva > backed - size run without wrapping. Example: for a section at 0x2000
// with 0x100 backed bytes, a 3-byte range at 0x20FD fits (0xFD <= 0xFD), but one at 0x20FE does
// not. If the matching section's raw data runs past the end of the file, the search stops instead
// of trying later sections.
std::optional<Placement> place(Bytes file, const std::vector<Section>& sections, std::uint64_t rva,
                               std::uint64_t size) {
    for (const Section& s : sections) {
        const std::uint64_t backed = s.file_backed();
        if (rva < s.rva || backed < size || rva - s.rva > backed - size) {
            continue;
        }
        const std::uint64_t offset = std::uint64_t{s.raw_offset} + (rva - s.rva);
        if (!in_file(file, offset, size)) {
            return std::nullopt;
        }
        return Placement{&s, offset};
    }
    return std::nullopt;
}

// The address is stored as if loaded at the preferred image base; a 64-bit base relocation
// moves it when the image is loaded elsewhere. Any other relocation of the mark is refused.
shell::Status check_base_relocations(Bytes file, const std::vector<Section>& sections,
                                     std::uint32_t directory_rva, std::uint32_t directory_size,
                                     std::uint64_t slot_rva) {
    // A zero-size directory means the image has no base relocations, so nothing can move the mark.
    if (directory_size == 0) {
        return shell::success();
    }
    const auto directory = place(file, sections, directory_rva, directory_size);
    if (!directory) {
        return shell::error("the base relocation table lies outside the file");
    }
    std::uint64_t at = directory->offset;
    const std::uint64_t end = directory->offset + directory_size;
    // Each block is an 8-byte header (page RVA, block size) followed by 2-byte entries. Trailing
    // bytes too short for a header are ignored.
    while (end - at >= 8) {
        const std::uint32_t page = *read_le<std::uint32_t>(file, at);
        const std::uint32_t block_size = *read_le<std::uint32_t>(file, at + 4);
        // The block size must cover its header, hold whole entries and stay inside the directory.
        // Otherwise the loop could read past the table or never advance.
        if (block_size < 8 || block_size % 2 != 0 || block_size > end - at) {
            return shell::error("the base relocation table is malformed");
        }
        for (std::uint64_t entry = at + 8; entry < at + block_size; entry += 2) {
            const std::uint16_t value = *read_le<std::uint16_t>(file, entry);
            // The top 4 bits of an entry give its type and the low 12 bits an offset into the
            // page. Example: the value 0xA010 in the block for page 0x3000 is type 10 (64-bit) at
            // RVA 0x3010.
            const std::uint16_t type = value >> 12;
            const std::uint64_t target = std::uint64_t{page} + (value & 0xFFF);
            // Padding entries and targets outside the 16-byte mark are skipped. Inside the mark,
            // only a 64-bit relocation of the address slot at offset 0 passes, so the length at
            // offset 8 is never moved.
            if (type == kRelocationPadding || target < slot_rva || target >= slot_rva + 16) {
                continue;
            }
            if (target != slot_rva || type != kRelocationDir64) {
                return shell::error("the mark is relocated in an unexpected way");
            }
        }
        at += block_size;
    }
    return shell::success();
}

}  // namespace

// The 4 bytes at 0x3C give the offset of the PE signature. The COFF header follows the 4-byte
// signature, with the section count at +2 and the optional-header size at +16, and the optional
// header begins 20 bytes later.
shell::Result<MarkLocation> locate_pe_mark(Bytes file) {
    const auto header = read_le<std::uint32_t>(file, 0x3C);
    if (!header || text_at(file, *header, 4) != std::string_view("PE\0\0", 4)) {
        return shell::error("not a PE executable");
    }
    const std::uint64_t coff = *header + 4;
    const auto section_count = read_le<std::uint16_t>(file, coff + 2);
    const auto optional_size = read_le<std::uint16_t>(file, coff + 16);
    const std::uint64_t optional = coff + 20;
    const auto magic = read_le<std::uint16_t>(file, optional);
    if (!section_count || !optional_size || !magic) {
        return shell::error("the PE headers are truncated");
    }
    if (*magic != kMagicPe32Plus) {
        return shell::error("only PE32+ (64-bit) executables are supported");
    }
    // In a PE32+ optional header the image base is the 8 bytes at +24 and the directory count is
    // at +108. The directories start at +112, so a smaller recorded size cannot hold any of them.
    const auto image_base = read_le<std::uint64_t>(file, optional + 24);
    const auto directory_count = read_le<std::uint32_t>(file, optional + 108);
    if (!image_base || !directory_count || *optional_size < 112) {
        return shell::error("the PE optional header is truncated");
    }
    std::uint32_t relocations_rva = 0;
    std::uint32_t relocations_size = 0;
    const std::uint64_t relocations_entry = optional + 112 + 8 * kBaseRelocationDirectory;
    // The relocation entry is read only when both the directory count and the optional header's
    // recorded size include it. Otherwise the image is treated as having no relocations.
    if (*directory_count > kBaseRelocationDirectory &&
        relocations_entry + 8 <= optional + *optional_size) {
        relocations_rva = read_le<std::uint32_t>(file, relocations_entry).value_or(0);
        relocations_size = read_le<std::uint32_t>(file, relocations_entry + 4).value_or(0);
    }

    const std::uint64_t table = optional + *optional_size;
    // section_count is 16-bit and the header size 64-bit, so the product cannot overflow. Checking
    // the whole table here is what lets read_section dereference its reads.
    if (*section_count == 0 || !in_file(file, table, *section_count * kSectionHeaderSize)) {
        return shell::error("the PE section table is missing or malformed");
    }
    std::vector<Section> sections;
    for (std::uint64_t i = 0; i < *section_count; ++i) {
        sections.push_back(read_section(file, table + i * kSectionHeaderSize));
    }

    // Exactly one section may carry the mark's name; a second match is refused rather than picking
    // one.
    const Section* mark = nullptr;
    for (const Section& s : sections) {
        if (s.name == shell::kBundleMarkSection) {
            if (mark != nullptr) {
                return shell::error("the file holds more than one mark section");
            }
            mark = &s;
        }
    }
    if (mark == nullptr) {
        return shell::error("no " + std::string(shell::kBundleMarkSection) + " section");
    }
    const std::uint32_t needed = kInitialisedData | kMemWrite;
    // The mark holds an 8-byte address of the text at offset 0 and an 8-byte length at offset 8. A
    // virtual size of exactly 16, a raw size of at least 16 and the in_file check together keep
    // all 16 bytes inside the file.
    if ((mark->characteristics & needed) != needed || mark->virtual_size != 16 ||
        mark->raw_size < 16 || !in_file(file, mark->raw_offset, 16)) {
        return shell::error("the mark section is not 16 bytes of writable initialised data");
    }

    if (auto relocated =
            check_base_relocations(file, sections, relocations_rva, relocations_size, mark->rva);
        !relocated) {
        return relocated.error();
    }
    if (auto length = check_mark_length(*read_le<std::uint64_t>(file, mark->raw_offset + 8));
        !length) {
        return length.error();
    }
    // The stored address is absolute at the preferred image base, so subtracting the base gives
    // the text's RVA. An address below the base would wrap, so it is refused first.
    const std::uint64_t address = *read_le<std::uint64_t>(file, mark->raw_offset);
    if (address < *image_base) {
        return shell::error("the mark's address lies outside the image");
    }
    const auto text = place(file, sections, address - *image_base, 3);
    // The 3 text bytes must lie in the file-backed part of a section without the write flag.
    if (!text || (text->section->characteristics & kMemWrite) != 0) {
        return shell::error("the mark's address lies outside the file's read-only data");
    }
    return check_mark_text(file, text->offset, "PE32+");
}

}  // namespace bundle_mark
