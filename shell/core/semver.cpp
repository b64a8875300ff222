/*
 * Parses and prints semantic versions of the form MAJOR.MINOR.PATCH[-pre-release][+build]. parse
 * takes off the build part at the first '+', then the pre-release part at the first '-' of what is
 * left, and then reads three decimal numbers around the first two dots. Every failure becomes an
 * error text, and the number errors quote the whole input. to_string puts the fields back together
 * in the same order.
 */
#include "shell/semver.hpp"

#include <charconv>

namespace shell {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_identifier_char(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

// "7" gives 7, "" is missing, "07" has a leading zero, "1a" is not decimal, and a value beyond the
// range of std::uint64_t is too large.
Result<std::uint64_t> parse_number(std::string_view text, const char* what) {
    if (text.empty()) {
        return Error{std::string("missing ") + what + " version number"};
    }
    for (char c : text) {
        if (!is_digit(c)) {
            return Error{std::string("the ") + what + " version is not a decimal number"};
        }
    }
    // A lone "0" passes; only longer numbers may not start with zero.
    if (text.size() > 1 && text.front() == '0') {
        return Error{std::string("the ") + what + " version has a leading zero"};
    }
    std::uint64_t value = 0;
    // from_chars reports overflow through ec, which covers digit strings too long for 64 bits.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return Error{std::string("the ") + what + " version is too large"};
    }
    return value;
}

// Dot-separated, non-empty identifiers; numeric pre-release identifiers have no leading zero.
Status check_identifiers(std::string_view text, bool numeric_without_leading_zero,
                         const char* what) {
    if (text.empty()) {
        return Error{std::string("empty ") + what + " part"};
    }
    std::size_t start = 0;
    // After a trailing dot, start equals text.size(), so the loop runs once more and finds an
    // empty identifier: "alpha." fails.
    while (start <= text.size()) {
        const std::size_t dot = text.find('.', start);
        const std::string_view id = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (id.empty()) {
            return Error{std::string("empty identifier in the ") + what + " part"};
        }
        bool all_digits = true;
        for (char c : id) {
            if (!is_identifier_char(c)) {
                return Error{std::string("invalid character in the ") + what + " part"};
            }
            all_digits = all_digits && is_digit(c);
        }
        // Only pre-release parts apply this rule: "rc.01" fails as a pre-release but passes as a
        // build.
        if (numeric_without_leading_zero && all_digits && id.size() > 1 && id.front() == '0') {
            return Error{std::string("numeric identifier with a leading zero in the ") + what +
                         " part"};
        }
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return success();
}

}  // namespace

Result<SemanticVersion> SemanticVersion::parse(std::string_view text) {
    SemanticVersion version;
    std::string_view rest = text;

    // The build part is split off first because '-' may appear inside it: in "1.0.0+a-b" the '-'
    // belongs to the build.
    if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
        version.build = std::string(rest.substr(plus + 1));
        if (auto status = check_identifiers(version.build, false, "build"); !status) {
            return status.error();
        }
        rest = rest.substr(0, plus);
    }
    // The first '-' starts the pre-release, so "1.0.0-x-y" has the pre-release "x-y".
    if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
        version.pre_release = std::string(rest.substr(dash + 1));
        if (auto status = check_identifiers(version.pre_release, true, "pre-release"); !status) {
            return status.error();
        }
        rest = rest.substr(0, dash);
    }

    const auto first_dot = rest.find('.');
    const auto second_dot =
        first_dot == std::string_view::npos ? first_dot : rest.find('.', first_dot + 1);
    if (first_dot == std::string_view::npos || second_dot == std::string_view::npos) {
        return Error{"expected MAJOR.MINOR.PATCH in '" + std::string(text) + "'"};
    }
    auto major = parse_number(rest.substr(0, first_dot), "major");
    auto minor = parse_number(rest.substr(first_dot + 1, second_dot - first_dot - 1), "minor");
    auto patch = parse_number(rest.substr(second_dot + 1), "patch");
    // The first failing part, checked in the order major, minor, patch, is reported.
    for (auto* part : {&major, &minor, &patch}) {
        if (!*part) {
            return Error{part->error().message + " in '" + std::string(text) + "'"};
        }
    }
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

std::string SemanticVersion::to_string() const {
    std::string text =
        std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    // parse refuses empty pre-release and build parts, so an empty field here means the part was
    // absent.
    if (!pre_release.empty()) {
        text += "-" + pre_release;
    }
    if (!build.empty()) {
        text += "+" + build;
    }
    return text;
}

}  // namespace shell
