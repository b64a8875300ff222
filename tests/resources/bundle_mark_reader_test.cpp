#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/bundle_mark.hpp"

namespace {

struct MarkCase {
    std::string text;
    std::uint64_t length;
    std::optional<std::string_view> kind;
};

TEST(BundleMarkReader, MapsEveryCodeAndRejectsEverythingElse) {
    const MarkCase cases[] = {
        {"DEB", 3, "deb"},
        {"RPM", 3, "rpm"},
        {"APP", 3, "appimage"},
        {"MSI", 3, "msi"},
        {"NSS", 3, "nsis"},
        // Codes are matched exactly, case and all.
        {"deb", 3, std::nullopt},
        {"Deb", 3, std::nullopt},
        {"XYZ", 3, std::nullopt},
        {"NS ", 3, std::nullopt},
        {std::string("DE\0", 3), 3, std::nullopt},
        // A known code with any other recorded length is not recognised.
        {"DEB", 0, std::nullopt},
        {"DEB", 2, std::nullopt},
        {"DEBX", 4, std::nullopt},
        {"NSS", 0xFFFFFFFFFFFFFFFF, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell::bundle_type_from_mark(c.text.data(), c.length), c.kind)
            << "text '" << c.text << "' length " << c.length;
    }
}

TEST(BundleMarkReader, NeverReadsTheTextWhenTheLengthIsWrongOrTheAddressIsNull) {
    EXPECT_EQ(shell::bundle_type_from_mark(nullptr, 3), std::nullopt);
    EXPECT_EQ(shell::bundle_type_from_mark(nullptr, 0), std::nullopt);
}

TEST(BundleMarkReader, AnUnpackagedExecutableReportsTheBuiltInKind) {
    // This test program links the mark and nothing has rewritten it.
    EXPECT_EQ(shell::read_bundle_type(), std::optional<std::string_view>("nsis"));
}

}  // namespace
