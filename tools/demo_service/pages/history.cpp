/*
 * Renders a numbered history page. The previous link appears only above page 1, the next link
 * always appears, and the number is reported.
 */
#include <string>

#include "pages.hpp"

namespace demo::pages {

std::string history_page(const PageContext& context, int number) {
    const std::string n = std::to_string(number);
    std::string body = "\n<h1>Activity history, page " + n + "</h1>\n";
    body += "<p id=\"history-number\">" + n + "</p>\n<p>";
    if (number > 1) {
        body += "<a id=\"history-previous\" href=\"/history/" + std::to_string(number - 1) +
                "\">Previous page</a> ";
    }
    body += "<a id=\"history-next\" href=\"/history/" + std::to_string(number + 1) +
            "\">Next page</a></p>\n";
    // n goes into the script unquoted, so page 3 reports {page: 3} as a number.
    return service_page("History " + n, context, body, "report('history', {page: " + n + "});");
}

}  // namespace demo::pages
