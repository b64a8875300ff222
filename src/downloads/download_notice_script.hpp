#pragma once
// The download notice: a small message in the corner of the page when a link or button that
// looks like a download is clicked. Evaluated once, in the document the main window shows at
// start-up; it only informs and leaves the download itself to the page and the web view.

#include <string_view>

namespace varnelo {

// Kept byte for byte (1,336 bytes): a leading line break, statements indented by 20, 24 and 28
// spaces, and a last line of 16 spaces. The inbox-tray sign, U+1F4E5, is four bytes in UTF-8.
// The one top-level name it declares in the page is `style`.
// clang-format off
inline constexpr std::string_view DownloadNoticeScript =
    "\n"
    "                    // Override click handlers for download links\n"
    "                    document.addEventListener('click', function(e) {\n"
    "                        const target = e.target.closest('a[href*=\"/download\"], a[href*=\".pdf\"], a[href*=\".xlsx\"], a[href*=\".xml\"], button[onclick*=\"download\"]');\n"
    "                        if (target) {\n"
    "                            // Show toast notification\n"
    "                            const toast = document.createElement('div');\n"
    "                            toast.innerHTML = '\U0001F4E5 Download started - check your Downloads folder';\n"
    "                            toast.style.cssText = 'position:fixed;bottom:20px;right:20px;background:#1a237e;color:white;padding:16px 24px;border-radius:8px;z-index:99999;font-family:sans-serif;box-shadow:0 4px 12px rgba(0,0,0,0.3);animation:slideIn 0.3s ease';\n"
    "                            document.body.appendChild(toast);\n"
    "                            setTimeout(() => toast.remove(), 4000);\n"
    "                        }\n"
    "                    }, true);\n"
    "\n"
    "                    // Add animation style\n"
    "                    const style = document.createElement('style');\n"
    "                    style.textContent = '@keyframes slideIn{from{transform:translateX(100%);opacity:0}to{transform:translateX(0);opacity:1}}';\n"
    "                    document.head.appendChild(style);\n"
    "                ";
// clang-format on

}  // namespace varnelo
