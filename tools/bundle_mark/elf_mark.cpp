// ELF64 little-endian executables and shared objects (position-dependent or PIE).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "locate_mark.hpp"
#include "shell/bundle_mark.hpp"

namespace bundle_mark {
namespace {

// The accepted e_type values are a fixed-address executable and a shared object; the shared-object
// type also covers PIE.
constexpr std::uint16_t kTypeExec = 2;
constexpr std::uint16_t kTypeDyn = 3;
constexpr std::uint16_t kMachineX86_64 = 62;
constexpr std::uint16_t kMachineAarch64 = 183;
// The relative-relocation type for each supported machine; resolve_slot accepts only this type on
// the mark's address word.
constexpr std::uint32_t kRelativeX86_64 = 8;
constexpr std::uint32_t kRelativeAarch64 = 1027;

constexpr std::uint32_t kSectionProgbits = 1;
constexpr std::uint32_t kSectionRela = 4;
constexpr std::uint32_t kSectionRel = 9;
// The SHF_WRITE and SHF_ALLOC section flags.
constexpr std::uint64_t kFlagWrite = 0x1;
constexpr std::uint64_t kFlagAlloc = 0x2;
// The size of one ELF64 section header; the file header's entry size must equal it.
constexpr std::uint64_t kSectionHeaderSize = 64;

// The section header fields this code uses; link, info and alignment are not read.
struct Section {
    std::uint32_t name = 0;
    std::uint32_t type = 0;
    std::uint64_t flags = 0;
    std::uint64_t addr = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t entsize = 0;
};

// Reads the header that starts at byte at, taking each field from its ELF64 offset; returns
// nullopt if any read falls outside the file.
std::optional<Section> read_section(Bytes file, std::uint64_t at) {
    auto name = read_le<std::uint32_t>(file, at);
    auto type = read_le<std::uint32_t>(file, at + 4);
    auto flags = read_le<std::uint64_t>(file, at + 8);
    auto addr = read_le<std::uint64_t>(file, at + 16);
    auto offset = read_le<std::uint64_t>(file, at + 24);
    auto size = read_le<std::uint64_t>(file, at + 32);
    auto entsize = read_le<std::uint64_t>(file, at + 56);
    if (!name || !type || !flags || !addr || !offset || !size || !entsize) {
        return std::nullopt;
    }
    return Section{*name, *type, *flags, *addr, *offset, *size, *entsize};
}

// Returns the name that starts at index in the section-name string table and runs to the next NUL.
// It returns empty if the index is past the table, the table lies outside the file, or no NUL ends
// the name.
std::string_view section_name(Bytes file, const Section& names, std::uint32_t index) {
    if (index >= names.size || !in_file(file, names.offset, names.size)) {
        return {};
    }
    const std::string_view table = text_at(file, names.offset, names.size);
    const auto end = table.find('\0', index);
    if (end == std::string_view::npos) {
        return {};
    }
    return table.substr(index, end - index);
}

// The address that the mark's first word resolves to, and how many relocations set it.
struct SlotValue {
    std::uint64_t address = 0;
    int relocations = 0;
};

// In a position-independent executable the address is applied at load time by a relative
// relocation, whose addend is the address; a file without one holds the address in place
// (a fixed-address executable, or packed relative relocations that keep the addend in place).
shell::Result<SlotValue> resolve_slot(Bytes file, const std::vector<Section>& sections,
                                      std::uint32_t relative_type, std::uint64_t slot,
                                      std::uint64_t in_place) {
    // Starts from the value stored in the file, which stands when no relocation applies.
    SlotValue value{in_place, 0};
    for (const Section& s : sections) {
        const bool rela = s.type == kSectionRela;
        if (!rela && s.type != kSectionRel) {
            continue;
        }
        // A RELA entry holds offset, info and addend (24 bytes); a REL entry has no addend (16
        // bytes).
        const std::uint64_t entry_size = rela ? 24 : 16;
        if (s.entsize != entry_size || s.size % entry_size != 0 ||
            !in_file(file, s.offset, s.size)) {
            return shell::error("a relocation section is malformed");
        }
        for (std::uint64_t at = s.offset; at < s.offset + s.size; at += entry_size) {
            const std::uint64_t target = *read_le<std::uint64_t>(file, at);
            // Only entries that hit the 16-byte mark matter: the address word at slot, or the
            // length word at slot + 8.
            if (target != slot && target != slot + 8) {
                continue;
            }
            // In ELF64 the low 32 bits of r_info hold the relocation type.
            const auto type = static_cast<std::uint32_t>(*read_le<std::uint64_t>(file, at + 8));
            // A relocation on the length word, or one of any non-relative type on the address
            // word, means the loader changes the mark in a way this code cannot follow, so the
            // file is refused.
            if (target != slot || type != relative_type) {
                return shell::error("the mark is relocated in an unexpected way");
            }
            if (rela) {
                // A REL entry keeps the addend in place, so only a RELA entry replaces the value.
                value.address = *read_le<std::uint64_t>(file, at + 16);
            }
            ++value.relocations;
        }
    }
    // Counted across all relocation sections, so two entries for the slot anywhere are refused.
    if (value.relocations > 1) {
        return shell::error("the mark's address is relocated more than once");
    }
    return value;
}

// The file offset of [address, address + 3), which must lie in read-only, file-backed data.
std::optional<std::uint64_t> file_offset_of(Bytes file, const std::vector<Section>& sections,
                                            std::uint64_t address) {
    // For example, a section at addr 0x1000 with size 0x10 accepts addresses up to 0x100D, since
    // 0x100D - 0x1000 = 13 = 16 - 3. s.size < 3 is tested first, so s.size - 3 cannot wrap.
    for (const Section& s : sections) {
        if (s.type != kSectionProgbits || (s.flags & kFlagAlloc) == 0 || s.size < 3 ||
            address < s.addr || address - s.addr > s.size - 3) {
            continue;
        }
        // The first allocated data section that contains the range decides the result. If that
        // section is writable or not wholly in the file, the search fails instead of trying
        // another section.
        if ((s.flags & kFlagWrite) != 0 || !in_file(file, s.offset, s.size)) {
            return std::nullopt;
        }
        return s.offset + (address - s.addr);
    }
    return std::nullopt;
}

}  // namespace

shell::Result<MarkLocation> locate_elf_mark(Bytes file) {
    // Bytes 4 and 5 of the identification must be class 2 (64-bit) and data encoding 1
    // (little-endian). Requiring 64 bytes, the ELF64 header size, keeps the fixed header reads
    // below in bounds.
    if (file.size() < 64 || file[4] != 2 || file[5] != 1) {
        return shell::error("only 64-bit little-endian ELF files are supported");
    }
    const std::uint16_t type = *read_le<std::uint16_t>(file, 16);
    const std::uint16_t machine = *read_le<std::uint16_t>(file, 18);
    if (type != kTypeExec && type != kTypeDyn) {
        return shell::error("not a linked ELF executable");
    }
    std::uint32_t relative_type = 0;
    if (machine == kMachineX86_64) {
        relative_type = kRelativeX86_64;
    } else if (machine == kMachineAarch64) {
        relative_type = kRelativeAarch64;
    } else {
        return shell::error("unsupported ELF machine " + std::to_string(machine));
    }

    // These are e_shoff, e_shentsize, e_shnum and e_shstrndx from the ELF64 header.
    const std::uint64_t table = *read_le<std::uint64_t>(file, 0x28);
    const std::uint16_t entry_size = *read_le<std::uint16_t>(file, 0x3A);
    const std::uint16_t count = *read_le<std::uint16_t>(file, 0x3C);
    const std::uint16_t names_index = *read_le<std::uint16_t>(file, 0x3E);
    // Checking that the whole table lies in the file lets the read_section results be dereferenced
    // below without further checks.
    if (count == 0 || entry_size != kSectionHeaderSize || names_index >= count ||
        !in_file(file, table, std::uint64_t{count} * kSectionHeaderSize)) {
        return shell::error("the ELF section table is missing or malformed");
    }
    std::vector<Section> sections;
    for (std::uint64_t i = 0; i < count; ++i) {
        sections.push_back(*read_section(file, table + i * kSectionHeaderSize));
    }

    const Section* mark = nullptr;
    for (const Section& s : sections) {
        // Names are matched exactly against shell::kBundleMarkSection; a second match is an error
        // rather than skipped.
        if (section_name(file, sections[names_index], s.name) == shell::kBundleMarkSection) {
            if (mark != nullptr) {
                return shell::error("the file holds more than one mark section");
            }
            mark = &s;
        }
    }
    if (mark == nullptr) {
        return shell::error("no " + std::string(shell::kBundleMarkSection) + " section");
    }
    // The mark must be 16 bytes of writable, allocated data stored in the file: an 8-byte address
    // word followed by an 8-byte length word.
    const std::uint64_t needed = kFlagAlloc | kFlagWrite;
    if (mark->type != kSectionProgbits || (mark->flags & needed) != needed || mark->size != 16 ||
        !in_file(file, mark->offset, 16)) {
        return shell::error("the mark section is not 16 bytes of writable initialised data");
    }

    // The address word's value in the file is passed in, and resolve_slot replaces it when a RELA
    // addend applies.
    auto slot = resolve_slot(file, sections, relative_type, mark->addr,
                             *read_le<std::uint64_t>(file, mark->offset));
    if (!slot) {
        return slot.error();
    }
    if (auto length = check_mark_length(*read_le<std::uint64_t>(file, mark->offset + 8)); !length) {
        return length.error();
    }
    // The resolved address is a virtual address, so it is mapped back to a file offset through the
    // section that holds it.
    const auto text_offset = file_offset_of(file, sections, slot->address);
    if (!text_offset) {
        return shell::error("the mark's address lies outside the file's read-only data");
    }
    return check_mark_text(file, *text_offset, "ELF64");
}

}  // namespace bundle_mark
