/*
 * Two fixed pages with no script of their own; each still goes through service_page, so it gets
 * the shared head, navigation and reporter.
 */
#include "pages.hpp"

namespace demo::pages {

std::string download_help_page(const PageContext& context) {
    constexpr std::string_view body = R"html(
<h1>Problems downloading?</h1>
<p>Invoices open as PDF files; exports are Excel workbooks or Peppol UBL files.</p>
<p>Downloaded files are saved in your Downloads folder. If nothing appears, check that your
   computer has free disk space and try again.</p>
<p><a id="help-back" href="/invoices">Back to the invoices</a></p>
)html";
    // Passing an empty script leaves only the shared frame's scripts on the page.
    return service_page("Download help", context, body, "");
}

std::string not_found_page(const PageContext& context) {
    constexpr std::string_view body = R"html(
<h1>Page not found</h1>
<p><a id="not-found-home" href="/">Go to the dashboard</a></p>
)html";
    return service_page("Not found", context, body, "");
}

}  // namespace demo::pages
