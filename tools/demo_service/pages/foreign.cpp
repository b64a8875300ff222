/*
 * Builds the pages of the foreign origin. The local foreign_page wraps a body in its own
 * standalone document with its own styling. That document has the reporter and shell API scripts
 * in its head and fixed links back to the service origin. It also has a new-window link, a mailto
 * link and a button that calls open_downloads_folder. The three exported pages differ only in
 * title and body.
 */
#include "pages.hpp"

namespace demo::pages {
namespace {

// The foreign site is another party's (a payment provider's): its own look, no navigation of
// the web application, but the same reporter so that tests see what happens on it.
std::string foreign_page(std::string_view title, const PageContext& context,
                         std::string_view body) {
    // Unlike service_page, there is no stylesheet link and no data-run on the body, so actions can
    // be planned here only through the run= query.
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    // The title is escaped. The body is appended as it is, so callers must pass ready HTML.
    html += "<title>" + html_escape(title) + " - Payzora</title>\n<style>\n";
    html +=
        "body{font-family:sans-serif;margin:0;background:#f4fbf7;color:#123}"
        "header{background:#0b7a4b;color:#fff;padding:12px 24px;font-size:20px}"
        "main{padding:24px}a,button{display:inline-block;margin:8px 0;min-height:32px;"
        "font-size:16px}";
    html += "\n</style>\n<script>";
    // The reporter runs in the head before the body exists, which works because it reads
    // document.body only inside its load handler.
    html += kReporterScript;
    html += "</script>\n<script>";
    html += kShellApiScript;
    html += "</script>\n</head>\n<body>\n<header data-page>Payzora secure payments</header>\n";
    html += "<main data-page>\n";
    html += body;
    // These links need the absolute service origin; relative links would resolve against the
    // foreign origin.
    html += "\n<p><a id=\"back-to-service\" href=\"" + service_origin(context) +
            "/invoices\">Back to Varnelo</a></p>\n";
    html += "<p><a id=\"foreign-blank\" href=\"" + service_origin(context) +
            "/\" target=\"_blank\">Open Varnelo in a new window</a></p>\n";
    html +=
        "<p><a id=\"foreign-mailto-blank\" href=\"mailto:help@payzora.example\" "
        "target=\"_blank\">Write to Payzora</a></p>\n";
    // The script assigns pageActions.open so run=open can trigger the same command as the button.
    // It also reports notification-initial under the same event name the notifications page uses.
    html +=
        R"html(<p><button id="foreign-open-downloads" type="button">Open my Downloads folder</button>
   <span id="foreign-shell-result"></span></p>
</main>
<script data-page>
pageActions.open = function () {
    var output = document.getElementById('foreign-shell-result');
    callShellCommand('open_downloads_folder').then(function (value) {
        output.textContent = 'done: ' + JSON.stringify(value);
        report('shell-command', {name: 'open_downloads_folder', ok: true,
                                 value: value === undefined ? 'undefined' : value});
    }, function (error) {
        var message = String(error && error.message || error);
        output.textContent = 'failed: ' + message;
        report('shell-command', {name: 'open_downloads_folder', ok: false, error: message});
    });
};
document.getElementById('foreign-open-downloads').addEventListener('click', pageActions.open);
report('notification-initial', {
    permission: typeof Notification === 'undefined' ? 'unsupported' : Notification.permission
});
</script>
</body>
</html>
)html";
    return html;
}

}  // namespace

std::string foreign_home_page(const PageContext& context) {
    // The relative /landing link stays on the foreign origin.
    return foreign_page("Welcome", context, R"html(
<h1>Pay your suppliers with Payzora</h1>
<p>Bancontact, SEPA transfers and direct debits for Belgian businesses.</p>
<p><a id="foreign-to-landing" href="/landing">Pay an invoice</a></p>
)html");
}

std::string foreign_landing_page(const PageContext& context) {
    return foreign_page("Pay an invoice", context, R"html(
<h1>Pay invoice 2026-0042</h1>
<p>Amount: € 605,00 — structured communication +++090/9337/55493+++</p>
<p><button id="foreign-pay" type="button">Pay with Bancontact</button></p>
)html");
}

// Used for any foreign path without its own page; the body is a bare heading.
std::string foreign_not_found_page(const PageContext& context) {
    return foreign_page("Not found", context, "\n<h1>Page not found</h1>\n");
}

}  // namespace demo::pages
