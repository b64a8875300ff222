/*
 * Serves four embedded files under fixed names. Each is returned as a content type and a body that
 * view constant data, so nothing is read from disk and the bytes stay valid for the whole program.
 */
#include "static_files.hpp"

namespace demo {
namespace {

// Stylesheet served at /static/app.css, with classes such as card, tiles, figure and
// table.invoices.
constexpr std::string_view kAppCss = R"css(
body { font-family: "DejaVu Sans", sans-serif; margin: 0; background: #f5f6fa; color: #1c2333; }
header { display: flex; align-items: center; gap: 24px; background: #1a237e; color: #fff;
         padding: 10px 24px; }
header a { color: #fff; text-decoration: none; }
header .brand { font-weight: bold; font-size: 20px; }
header nav { display: flex; gap: 16px; flex: 1; }
main { padding: 16px 24px; }
.card { background: #fff; border-radius: 8px; padding: 16px 24px; margin: 16px 0;
        box-shadow: 0 1px 3px rgba(0, 0, 0, 0.15); }
.card.narrow { max-width: 420px; }
.actions a, .actions button { display: inline-block; margin: 6px 12px 6px 0; min-height: 32px;
                              font-size: 15px; }
form label { display: block; margin-top: 12px; }
form input { width: 100%; padding: 6px; font-size: 15px; box-sizing: border-box; }
form button { margin-top: 16px; padding: 8px 24px; font-size: 15px; }
.tiles { display: flex; gap: 16px; }
.tile { background: #fff; border-radius: 8px; padding: 16px; min-width: 200px;
        display: flex; flex-direction: column; }
.figure { font-size: 24px; font-weight: bold; }
table.invoices { border-collapse: collapse; background: #fff; }
table.invoices th, table.invoices td { padding: 8px 12px; border-bottom: 1px solid #dde; }
table.invoices a { display: inline-block; margin-right: 12px; }
ul.links li { margin: 10px 0; }
.small { font-size: 13px; color: #556; }
.note { background: #e8f5e9; padding: 8px; border-radius: 4px; }
)css";

// The typeof check lets this script load on a page with or without the reporter's report function.
// The data attribute on the root element shows that the script ran.
constexpr std::string_view kAppJs = R"js(
// Loaded as a separate script so that its request shows what sub-resources carry.
document.documentElement.dataset.appScript = 'loaded';
if (typeof report === 'function') {
    report('app-js', {userAgent: navigator.userAgent});
}
)js";

// SVG icon served as pdf-icon.svg.
constexpr std::string_view kPdfIcon = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">
  <path d="M5 2h10l5 5v15H5z" fill="#c62828"/>
  <text x="12.5" y="17" font-size="6" text-anchor="middle" fill="#fff" font-family="sans-serif">PDF</text>
</svg>
)svg";

// SVG image served as logo.svg.
constexpr std::string_view kLogo = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="120" height="32" viewBox="0 0 120 32">
  <rect width="120" height="32" rx="6" fill="#0b7a4b"/>
  <text x="60" y="21" font-size="14" text-anchor="middle" fill="#fff" font-family="sans-serif">Payzora</text>
</svg>
)svg";

}  // namespace

// Names must match exactly, with no directories and no case folding. Any other name gives nullopt,
// which lets the routes fall through to downloads, pages and finally the 404 page.
std::optional<StaticFile> static_file(std::string_view name) {
    if (name == "app.css") {
        return StaticFile{"text/css; charset=utf-8", kAppCss};
    }
    if (name == "app.js") {
        return StaticFile{"text/javascript; charset=utf-8", kAppJs};
    }
    if (name == "pdf-icon.svg") {
        return StaticFile{"image/svg+xml", kPdfIcon};
    }
    if (name == "logo.svg") {
        return StaticFile{"image/svg+xml", kLogo};
    }
    return std::nullopt;
}

}  // namespace demo
