/*
 * Maps each request to a response by origin. The foreign origin gets a few fixed pages. The
 * service and plain HTTP origins share service_route, which handles /report and /login before its
 * method check, then serves the ping, static files, downloads and pages in that order and ends
 * with a 404 page. Pages get a PageContext whose signed_in flag only records that a non-empty
 * session cookie was sent.
 */
#include "routes.hpp"

#include <glib.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <random>
#include <string_view>

#include "documents.hpp"
#include "pages/pages.hpp"
#include "static_files.hpp"

namespace demo {
namespace {

// Cookie name that login_post sets and session_from looks for.
constexpr std::string_view kSessionCookie = "varnelo_session";
// Thirty days: the session outlives a restart of the desktop shell.
constexpr int kSessionMaxAge = 30 * 24 * 60 * 60;
constexpr std::string_view kHtml = "text/html; charset=utf-8";

// Deleter that releases a FormFields table with g_hash_table_unref when it goes out of scope.
struct GHashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using FormFields = std::unique_ptr<GHashTable, GHashTableUnref>;

// Parses '&'-separated www-form text; when glib rejects the text, an empty table takes its place,
// so callers can always look up fields.
FormFields parse_fields(const std::string& text) {
    GHashTable* fields = g_uri_parse_params(text.c_str(), -1, "&", G_URI_PARAMS_WWW_FORM, nullptr);
    if (fields == nullptr) {
        fields = g_hash_table_new(g_str_hash, g_str_equal);
    }
    return FormFields(fields);
}

// A missing field reads as the empty string, the same as one sent empty.
std::string field(const FormFields& fields, const char* name) {
    const auto* value = static_cast<const char*>(g_hash_table_lookup(fields.get(), name));
    return value != nullptr ? value : "";
}

// Splits the Cookie header on ';', drops leading spaces and returns the value of the first
// kSessionCookie pair whose value is non-empty; a pair with an empty value is skipped and the scan
// goes on. For example, a header of theme=dark followed by the session cookie set to ab12 returns
// "ab12".
std::optional<std::string> session_from(const std::optional<std::string>& cookies) {
    if (!cookies) {
        return std::nullopt;
    }
    std::string_view rest = *cookies;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::string_view pair = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        while (!pair.empty() && pair.front() == ' ') {
            pair.remove_prefix(1);
        }
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == kSessionCookie &&
            equals + 1 < pair.size()) {
            return std::string(pair.substr(equals + 1));
        }
    }
    return std::nullopt;
}

// Four chunks from std::random_device, each exactly eight hex digits because %08x pads to eight
// and the nine-byte buffer keeps no more, make a 32-character token.
std::string new_session_token() {
    std::random_device random;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        char chunk[9];
        std::snprintf(chunk, sizeof chunk, "%08x", random());
        token += chunk;
    }
    return token;
}

// A number between 1 and 9999 written with digits only.
std::optional<int> parse_number(std::string_view text) {
    // from_chars accepts a leading '-', so "-3" parses but fails value < 1. "0042" passes as 42,
    // "12345" fails the four-character limit, and "7a" fails because ptr stops before the end.
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.size() > 4 || ec != std::errc{} || ptr != text.data() + text.size() ||
        value < 1) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> number_between(std::string_view path, std::string_view prefix,
                                  std::string_view suffix) {
    // The path must be longer than prefix plus suffix, so the middle part is never empty.
    // "/invoices/42/download" with those ends gives "42", then 42.
    if (path.size() <= prefix.size() + suffix.size() || !path.starts_with(prefix) ||
        !path.ends_with(suffix)) {
        return std::nullopt;
    }
    return parse_number(path.substr(prefix.size(), path.size() - prefix.size() - suffix.size()));
}

Response html(std::string body, unsigned status = 200) {
    return Response{status, std::string(kHtml), std::move(body), {}};
}

// Content-Disposition attachment makes the browser save the body under filename instead of showing
// it.
Response attachment(std::string content_type, std::string filename, std::string body) {
    return Response{200,
                    std::move(content_type),
                    std::move(body),
                    {{"Content-Disposition", "attachment; filename=\"" + filename + "\""}}};
}

// An empty content type makes write_response set no body.
Response no_content() {
    return Response{204, "", "", {}};
}

Response method_not_allowed(std::string allowed) {
    return Response{
        405, "text/plain; charset=utf-8", "method not allowed\n", {{"Allow", std::move(allowed)}}};
}

std::optional<Response> static_response(std::string_view path) {
    // Only the part after "/static/" is looked up, e.g. "/static/app.css" becomes "app.css";
    // unknown names fall through to the later routes.
    constexpr std::string_view prefix = "/static/";
    if (!path.starts_with(prefix)) {
        return std::nullopt;
    }
    auto file = static_file(path.substr(prefix.size()));
    if (!file) {
        return std::nullopt;
    }
    return Response{200, std::string(file->content_type), std::string(file->body), {}};
}

std::optional<Response> download_response(std::string_view path) {
    // Checked in order: "/invoices/N/download", then "/invoices/N.pdf" or ".PDF", all saving the
    // same PDF as lower-case invoice-N.pdf; then the fixed spreadsheet export and
    // "/exports/peppol-N.xml".
    if (auto n = number_between(path, "/invoices/", "/download")) {
        return attachment("application/pdf", "invoice-" + std::to_string(*n) + ".pdf",
                          invoice_pdf(*n));
    }
    for (std::string_view suffix : {".pdf", ".PDF"}) {
        if (auto n = number_between(path, "/invoices/", suffix)) {
            return attachment("application/pdf", "invoice-" + std::to_string(*n) + ".pdf",
                              invoice_pdf(*n));
        }
    }
    if (path == "/exports/2026-Q4.xlsx") {
        return attachment("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                          "2026-Q4.xlsx", sales_ledger_xlsx());
    }
    if (auto n = number_between(path, "/exports/peppol-", ".xml")) {
        return attachment("application/xml", "peppol-" + std::to_string(*n) + ".xml",
                          peppol_invoice_xml(*n));
    }
    return std::nullopt;
}

// Paths must match exactly, so a trailing slash or extra segment is not found. History numbers
// must lie between 1 and 99, so "/history/100" is refused here although parse_number accepts it.
std::optional<std::string> service_page_for(std::string_view path,
                                            const pages::PageContext& context) {
    if (path == "/login") {
        return pages::login_page(context);
    }
    if (path == "/") {
        return pages::dashboard_page(context);
    }
    if (path == "/invoices") {
        return pages::invoices_page(context);
    }
    if (path == "/links") {
        return pages::links_page(context);
    }
    if (path == "/notifications") {
        return pages::notifications_page(context);
    }
    if (path == "/downloads-folder") {
        return pages::downloads_folder_page(context);
    }
    if (path == "/shell-calls") {
        return pages::shell_calls_page(context);
    }
    if (path == "/zoom") {
        return pages::zoom_page(context);
    }
    if (path == "/download-help") {
        return pages::download_help_page(context);
    }
    if (path == "/attachments") {
        return pages::attachments_page(context);
    }
    if (auto n = number_between(path, "/history/", ""); n && *n <= 99) {
        return pages::history_page(context, *n);
    }
    return std::nullopt;
}

// GET /login answers with the page configured in its place, if any, so that a test can make
// that page the first document of the desktop shell.
std::string login_response_page(const SiteConfig& site, pages::PageContext context) {
    if (site.login_page.empty()) {
        return pages::login_page(context);
    }
    // "/zoom?run=a,b" splits into the path "/zoom" and run "a,b". Without '?', substr(0, npos)
    // keeps the whole string as the path and run stays empty.
    const std::size_t question = site.login_page.find('?');
    const std::string path = site.login_page.substr(0, question);
    if (question != std::string::npos) {
        // context is a copy, so setting run here affects only this answer.
        context.run = field(parse_fields(site.login_page.substr(question + 1)), "run");
    }
    auto page = service_page_for(path, context);
    // An unknown configured path still answers with status 200, because the caller wraps the
    // result in html().
    return page ? *page : pages::not_found_page(context);
}

// Any non-empty user and password sign in; if either is empty, the login page comes back with
// status 400.
Response login_post(const Request& request, const pages::PageContext& context) {
    const FormFields form = parse_fields(request.body);
    if (field(form, "user").empty() || field(form, "password").empty()) {
        return html(pages::login_page(context), 400);
    }
    std::string cookie = std::string(kSessionCookie) + "=" + new_session_token() +
                         "; Path=/; Max-Age=" + std::to_string(kSessionMaxAge) +
                         "; HttpOnly; SameSite=Lax";
    // Secure is left off only on the plain HTTP origin, where browsers would not keep a Secure
    // cookie.
    if (request.origin != Origin::http) {
        cookie += "; Secure";
    }
    // 303 makes the browser follow Location with a GET, which lands on the dashboard.
    return Response{303,
                    "text/plain; charset=utf-8",
                    "signed in\n",
                    {{"Set-Cookie", cookie}, {"Location", "/"}}};
}

// origin_name values contain no quotes, so plain concatenation still yields valid JSON.
Response ping(const Request& request) {
    return Response{200,
                    "application/json",
                    std::string("{\"ok\":true,\"service\":\"varnelo-demo\",\"origin\":\"") +
                        origin_name(request.origin) + "\"}",
                    {}};
}

Response service_route(const Request& request, const SiteConfig& site) {
    // The session token is not compared with any issued one; its presence alone sets signed_in.
    pages::PageContext context{site.service_port, site.foreign_port, site.http_port,
                               session_from(request.cookies).has_value(), ""};
    const bool read = request.method == "GET" || request.method == "HEAD";
    // Reports are accepted with any method and get an empty answer; handle_request has already
    // logged them before routing.
    if (request.path == "/report") {
        return no_content();
    }
    // /login comes before the read-only check because it is the one path that also accepts POST.
    if (request.path == "/login") {
        if (request.method == "POST") {
            return login_post(request, context);
        }
        // An absolute address as the login page sends the shell there, to any origin.
        if (read &&
            (site.login_page.starts_with("https://") || site.login_page.starts_with("http://"))) {
            return Response{303, "text/plain; charset=utf-8", "", {{"Location", site.login_page}}};
        }
        return read ? html(login_response_page(site, context))
                    : method_not_allowed("GET, HEAD, POST");
    }
    if (!read) {
        return method_not_allowed("GET, HEAD");
    }
    if (request.path == "/api/ping") {
        return ping(request);
    }
    if (auto file = static_response(request.path)) {
        return *file;
    }
    if (auto download = download_response(request.path)) {
        return *download;
    }
    if (auto page = service_page_for(request.path, context)) {
        return html(std::move(*page));
    }
    return html(pages::not_found_page(context), 404);
}

Response foreign_route(const Request& request, const SiteConfig& site) {
    // The foreign origin never counts as signed in and has no login; it serves only its home,
    // landing and shell-calls pages plus the shared static files.
    const pages::PageContext context{site.service_port, site.foreign_port, site.http_port, false,
                                     ""};
    if (request.path == "/report") {
        return no_content();
    }
    if (request.method != "GET" && request.method != "HEAD") {
        return method_not_allowed("GET, HEAD");
    }
    if (auto file = static_response(request.path)) {
        return *file;
    }
    if (request.path == "/") {
        return html(pages::foreign_home_page(context));
    }
    if (request.path == "/landing") {
        return html(pages::foreign_landing_page(context));
    }
    if (request.path == "/shell-calls") {
        return html(pages::shell_calls_page(context));
    }
    return html(pages::foreign_not_found_page(context), 404);
}

}  // namespace

Response route(const Request& request, const SiteConfig& site) {
    // Requests on the http origin also go through service_route and differ only where it checks
    // Origin::http.
    Response response = request.origin == Origin::foreign ? foreign_route(request, site)
                                                          : service_route(request, site);
    // Every visit, reload and history step must reach the service, or tests could not see it.
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

}  // namespace demo
