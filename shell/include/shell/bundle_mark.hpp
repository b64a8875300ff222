#pragma once
// The bundle-type mark: a 16-byte data section of the executable, named ".vbundle", holding the
// address and length of a three-letter text. The packager rewrites the text after the build to
// say which kind of installer delivered the executable; the program only reads it.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace shell {

inline constexpr std::string_view kBundleMarkSection = ".vbundle";

// Text the mark holds as built, before any packager has touched it.
inline constexpr std::string_view kBundleMarkDefault = "NSS";

struct BundleMarkCode {
    std::string_view code;  // the three bytes the packager writes
    std::string_view kind;  // the installer kind reported to pages
};

inline constexpr std::array<BundleMarkCode, 5> kBundleMarkCodes{{
    {"DEB", "deb"},
    {"RPM", "rpm"},
    {"APP", "appimage"},
    {"MSI", "msi"},
    {"NSS", "nsis"},
}};

// The installer kind a mark names, or nothing for a length other than 3 or an unknown code.
// The text is only read when the length is 3.
constexpr std::optional<std::string_view> bundle_type_from_mark(const char* text,
                                                                std::uint64_t length) {
    if (length != 3 || text == nullptr) {
        return std::nullopt;
    }
    const std::string_view mark(text, 3);
    for (const auto& entry : kBundleMarkCodes) {
        if (entry.code == mark) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

// The installer kind named by this executable's own mark.
std::optional<std::string_view> read_bundle_type();

}  // namespace shell
