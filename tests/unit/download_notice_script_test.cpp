// The download notice's text: its exact size, layout and literals.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "downloads/download_notice_script.hpp"

namespace {

using varnelo::DownloadNoticeScript;

std::size_t code_points(std::string_view utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8) {
        count += (c & 0xC0) != 0x80;
    }
    return count;
}

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

std::size_t indent(const std::string& line) {
    return line.find_first_not_of(' ');
}

TEST(DownloadNoticeScript, HasItsExactSizeAndLayout) {
    EXPECT_EQ(DownloadNoticeScript.size(), 1336u);
    EXPECT_EQ(code_points(DownloadNoticeScript), 1333u);
    EXPECT_EQ(DownloadNoticeScript.front(), '\n');
    EXPECT_TRUE(DownloadNoticeScript.ends_with("\n" + std::string(16, ' ')));

    const auto lines = lines_of(DownloadNoticeScript);
    ASSERT_EQ(lines.size(), 19u);
    // Statement lines by indent: 20 at the top level, 24 in the listener, 28 in its branch.
    const std::size_t expected_indent[] = {
        20, 20, 24, 24, 28, 28, 28, 28, 28, 28, 24, 20, std::string::npos, 20, 20, 20, 20};
    for (std::size_t i = 0; i < std::size(expected_indent); ++i) {
        SCOPED_TRACE(lines[i + 1]);
        EXPECT_EQ(indent(lines[i + 1]), expected_indent[i]);
        EXPECT_FALSE(lines[i + 1].ends_with(" "));
    }
}

TEST(DownloadNoticeScript, CarriesTheLiteralsInTheirOrder) {
    const std::string_view literals[] = {
        "// Override click handlers for download links",
        "document.addEventListener('click', function(e) {",
        "e.target.closest('a[href*=\"/download\"], a[href*=\".pdf\"], a[href*=\".xlsx\"], "
        "a[href*=\".xml\"], button[onclick*=\"download\"]')",
        "// Show toast notification",
        "document.createElement('div')",
        "innerHTML = '\xF0\x9F\x93\xA5 Download started - check your Downloads folder'",
        "style.cssText = 'position:fixed;bottom:20px;right:20px;background:#1a237e;color:white;"
        "padding:16px 24px;border-radius:8px;z-index:99999;font-family:sans-serif;"
        "box-shadow:0 4px 12px rgba(0,0,0,0.3);animation:slideIn 0.3s ease'",
        "document.body.appendChild(toast)",
        "setTimeout(() => toast.remove(), 4000)",
        "}, true);",
        "// Add animation style",
        "const style = document.createElement('style')",
        "'@keyframes slideIn{from{transform:translateX(100%);opacity:0}to{transform:"
        "translateX(0);opacity:1}}'",
        "document.head.appendChild(style)",
    };
    std::size_t from = 0;
    for (std::string_view literal : literals) {
        SCOPED_TRACE(std::string(literal));
        const std::size_t at = DownloadNoticeScript.find(literal, from);
        ASSERT_NE(at, std::string_view::npos) << "missing or out of order";
        from = at + literal.size();
    }
    // Nothing cancels the click or stops it.
    EXPECT_EQ(DownloadNoticeScript.find("preventDefault"), std::string_view::npos);
    EXPECT_EQ(DownloadNoticeScript.find("stopPropagation"), std::string_view::npos);
}

}  // namespace
