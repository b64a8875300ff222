/*
 * Holds the text rules behind the Windows Downloads command, and none of them touch the system.
 * The chain is home_folder, then downloads_folder, then file_manager_command_line. It checks the
 * USERPROFILE value, falls back to the public home when the value is absent or not valid UTF-16,
 * appends the Downloads suffix and quotes the result as explorer's single argument.
 */
#include "downloads/windows_folder_rules.hpp"

namespace varnelo::downloads {

bool is_valid_utf16(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A high surrogate must be followed at once by a low one; the pair is then skipped as a
        // unit.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return false;
            }
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

std::u16string home_folder(const std::optional<std::u16string>& profile) {
    // An empty but present value passes and is returned as is, so the folder becomes just
    // "\Downloads".
    if (!profile || !is_valid_utf16(*profile)) {
        return std::u16string(kFallbackHome);
    }
    return *profile;
}

std::u16string downloads_folder(std::u16string_view home) {
    std::u16string folder(home);
    folder += kDownloadsSuffix;
    return folder;
}

std::u16string quote_argument(std::u16string_view argument) {
    std::u16string out = u"\"";
    std::size_t backslashes = 0;
    for (char16_t c : argument) {
        // Backslashes are held back until the next character shows whether they need doubling.
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') {
            // Backslashes before a quote escape each other; the quote itself is escaped too.
            out.append(backslashes * 2 + 1, u'\\');
        } else {
            out.append(backslashes, u'\\');
        }
        backslashes = 0;
        out += c;
    }
    // Before the closing quote, backslashes must not escape it.
    out.append(backslashes * 2, u'\\');
    out += u'"';
    return out;
}

std::u16string file_manager_command_line(std::u16string_view folder) {
    std::u16string line(kFileManager);
    line += u' ';
    line += quote_argument(folder);
    return line;
}

}  // namespace varnelo::downloads
