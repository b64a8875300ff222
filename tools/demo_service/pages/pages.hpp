#pragma once
// The HTML pages of the demo service. Each page lives in its own file; all of them are plain,
// self-contained documents that report what they see to /report so that tests can read it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace demo::pages {

struct PageContext {
    std::uint16_t service_port = 0;
    std::uint16_t foreign_port = 0;
    std::uint16_t http_port = 0;
    // Set for a signed-in visitor (a session cookie came with the request).
    bool signed_in = false;
    // Comma-separated page actions the page runs once it has loaded (see layout.cpp).
    std::string run;
};

// Shared frame of the service's pages: head, navigation, reporter script.
std::string service_page(std::string_view title, const PageContext& context, std::string_view body,
                         std::string_view script);
std::string html_escape(std::string_view text);
std::string foreign_origin(const PageContext& context);
std::string service_origin(const PageContext& context);
std::string plain_http_origin(const PageContext& context);

// Script, shared by the service's and the foreign pages, that reports page events to /report.
extern const std::string_view kReporterScript;
// Script that finds the desktop shell's page API and calls one of its commands.
extern const std::string_view kShellApiScript;

std::string login_page(const PageContext& context);
std::string dashboard_page(const PageContext& context);
std::string invoices_page(const PageContext& context);
std::string links_page(const PageContext& context);
std::string notifications_page(const PageContext& context);
std::string downloads_folder_page(const PageContext& context);
// Runs the page-API calls listed in its query and reports every answer (for tests).
std::string shell_calls_page(const PageContext& context);
std::string zoom_page(const PageContext& context);
std::string history_page(const PageContext& context, int number);
std::string download_help_page(const PageContext& context);
std::string attachments_page(const PageContext& context);
std::string not_found_page(const PageContext& context);

std::string foreign_home_page(const PageContext& context);
std::string foreign_landing_page(const PageContext& context);
std::string foreign_not_found_page(const PageContext& context);

}  // namespace demo::pages
