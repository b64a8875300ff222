#pragma once
// Bounds-checked little-endian reads from a file held in memory. Every offset and size in an
// executable's headers is untrusted, so no read may run past the end or wrap around.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace bundle_mark {

using Bytes = std::span<const std::uint8_t>;

// True when [offset, offset + size) lies inside the file.
inline bool in_file(Bytes file, std::uint64_t offset, std::uint64_t size) {
    return offset <= file.size() && size <= file.size() - offset;
}

template <class T>
std::optional<T> read_le(Bytes file, std::uint64_t offset) {
    if (!in_file(file, offset, sizeof(T))) {
        return std::nullopt;
    }
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        value |= static_cast<T>(static_cast<T>(file[offset + i]) << (8 * i));
    }
    return value;
}

inline std::string_view text_at(Bytes file, std::uint64_t offset, std::uint64_t size) {
    if (!in_file(file, offset, size)) {
        return {};
    }
    return {reinterpret_cast<const char*>(file.data() + offset), static_cast<std::size_t>(size)};
}

}  // namespace bundle_mark
