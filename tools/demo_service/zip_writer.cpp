/*
 * Builds an uncompressed ZIP archive in memory from named entries. stored_zip writes each entry's
 * local header and data into the archive while building a matching central-directory record in a
 * separate buffer. It then appends that directory and the end record that locates it. crc32 and
 * the little-endian put16/put32 helpers supply the checksum and field encoding, and the fixed DOS
 * timestamp keeps output deterministic.
 */
#include "zip_writer.hpp"

#include <array>
#include <cstdint>

namespace demo {
namespace {

// Table-driven reflected CRC-32, the checksum ZIP uses; the table is built once, on the first
// call. Empty input gives 0, because the initial and final inversions cancel.
std::uint32_t crc32(std::string_view data) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) {
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// ZIP fields are little-endian, so 0x1234 appends 0x34 then 0x12; put32 writes the low half first.
void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// 2026-12-31 12:00:00 in MS-DOS format: fixed, so every download is byte-for-byte the same.
constexpr std::uint32_t kDosTime = 12u << 11;
// The year counts from 1980 in bits 9 and up, the month sits in bits 5-8 and the day in bits 0-4.
constexpr std::uint32_t kDosDate = ((2026u - 1980u) << 9) | (12u << 5) | 31u;

}  // namespace

std::string stored_zip(const std::vector<ZipEntry>& entries) {
    std::string archive;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        // Taken before the header is written, so the directory record points at this entry's local
        // header.
        const auto offset = static_cast<std::uint32_t>(archive.size());
        const std::uint32_t crc = crc32(entry.content);
        const auto size = static_cast<std::uint32_t>(entry.content.size());
        const auto name_length = static_cast<std::uint32_t>(entry.name.size());

        put32(archive, 0x04034b50);  // local file header
        put16(archive, 20);          // version needed
        put16(archive, 0);           // flags
        put16(archive, 0);           // method: stored
        put16(archive, kDosTime);
        put16(archive, kDosDate);
        put32(archive, crc);
        // Compressed and uncompressed sizes are equal because the data is stored as-is.
        put32(archive, size);
        put32(archive, size);
        put16(archive, name_length);
        put16(archive, 0);  // extra field length
        archive += entry.name;
        archive += entry.content;

        put32(directory, 0x02014b50);  // central directory header
        put16(directory, 20);          // version made by
        put16(directory, 20);          // version needed
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, kDosTime);
        put16(directory, kDosDate);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, name_length);
        put16(directory, 0);  // extra field length
        put16(directory, 0);  // comment length
        put16(directory, 0);  // disk number
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory += entry.name;
    }
    // All local entries come before the directory. With no entries the result is only the 22-byte
    // end record, with zero counts and offset 0.
    const auto directory_offset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);  // end of central directory
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<std::uint32_t>(entries.size()));
    put16(archive, static_cast<std::uint32_t>(entries.size()));
    put32(archive, static_cast<std::uint32_t>(directory.size()));
    put32(archive, directory_offset);
    put16(archive, 0);  // comment length
    return archive;
}

}  // namespace demo
