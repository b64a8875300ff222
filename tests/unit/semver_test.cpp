/*
 * Table-driven checks of shell::SemanticVersion::parse: each valid text must split into major,
 * minor, patch, pre-release and build, and must print back unchanged through to_string. Each
 * invalid text must yield an error whose message is not empty.
 */
#include <gtest/gtest.h>

#include "shell/semver.hpp"

namespace {

// One accepted text and the parts it must yield; an empty pre_release or build means that part is
// absent.
struct ValidCase {
    const char* text;
    std::uint64_t major, minor, patch;
    const char* pre_release;
    const char* build;
};

class ValidVersion : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidVersion, ParsesIntoItsParts) {
    const ValidCase& c = GetParam();
    auto version = shell::SemanticVersion::parse(c.text);
    ASSERT_TRUE(version.ok()) << c.text << ": " << version.error().message;
    EXPECT_EQ(version->major, c.major);
    EXPECT_EQ(version->minor, c.minor);
    EXPECT_EQ(version->patch, c.patch);
    EXPECT_EQ(version->pre_release, c.pre_release);
    EXPECT_EQ(version->build, c.build);
    // This round trip requires to_string to rebuild the exact input, so parse must keep every part
    // unchanged; for example, "1.0.0-beta+exp.sha.5114f85" must come back byte for byte.
    EXPECT_EQ(version->to_string(), c.text);
}

// The last row is the largest std::uint64_t. The invalid table below holds the same text with its
// last digit one higher, so a part that is too large must be refused rather than wrapped.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidVersion,
    ::testing::Values(ValidCase{"1.0.0", 1, 0, 0, "", ""}, ValidCase{"0.0.0", 0, 0, 0, "", ""},
                      ValidCase{"10.20.30", 10, 20, 30, "", ""},
                      ValidCase{"1.0.0-alpha", 1, 0, 0, "alpha", ""},
                      ValidCase{"1.0.0-alpha.1", 1, 0, 0, "alpha.1", ""},
                      ValidCase{"1.0.0-0.3.7", 1, 0, 0, "0.3.7", ""},
                      ValidCase{"1.0.0-x-y-z.--", 1, 0, 0, "x-y-z.--", ""},
                      ValidCase{"1.0.0+20130313144700", 1, 0, 0, "", "20130313144700"},
                      ValidCase{"1.0.0-beta+exp.sha.5114f85", 1, 0, 0, "beta", "exp.sha.5114f85"},
                      ValidCase{"1.0.0+001", 1, 0, 0, "", "001"},  // build may keep zeros
                      ValidCase{"18446744073709551615.0.0", 18446744073709551615ull, 0, 0, "",
                                ""}));

class InvalidVersion : public ::testing::TestWithParam<const char*> {};

TEST_P(InvalidVersion, IsRefusedWithAMessage) {
    auto version = shell::SemanticVersion::parse(GetParam());
    ASSERT_FALSE(version.ok()) << GetParam();
    EXPECT_FALSE(version.error().message.empty());
}

// Leading zeros are refused in numeric parts and in numeric pre-release identifiers ("01.0.0",
// "1.0.0-01"), although the valid table keeps them in build ("1.0.0+001"). Empty identifiers, a
// "v" prefix, characters outside the allowed set and surrounding spaces are also refused.
INSTANTIATE_TEST_SUITE_P(Table, InvalidVersion,
                         ::testing::Values("", "1", "1.0", "1.0.0.0", "01.0.0", "1.02.0", "1.0.0-",
                                           "1.0.0+", "1.0.0-alpha..1", "1.0.0-01", "1.0.0-al$pha",
                                           "1.0.0+bu_ild", "v1.0.0", " 1.0.0", "1.0.0 ", "1..0",
                                           "-1.0.0", "1.0.x", "18446744073709551616.0.0"));

}  // namespace
