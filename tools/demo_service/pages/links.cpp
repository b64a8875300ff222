#include "pages.hpp"

namespace demo::pages {

// Links that leave the web application: new-window links to web, mail and telephone
// addresses and to other schemes, the same addresses without a target, nested links and
// pictures inside links. Web addresses point at the partner site on the loopback interface.
std::string links_page(const PageContext& context) {
    const std::string partner = html_escape(foreign_origin(context));
    std::string body = R"html(
<h1>Contacts, help and partner links</h1>
<ul class="links">
)html";
    auto item = [&body](std::string_view id, const std::string& href, std::string_view target,
                        std::string_view text) {
        body += "  <li><a id=\"" + std::string(id) + "\" href=\"" + href + "\"";
        if (!target.empty()) {
            body += " target=\"" + std::string(target) + "\"";
        }
        body += ">" + std::string(text) + "</a></li>\n";
    };
    item("blank-https", partner + "/landing?from=links", "_blank", "Payzora terms (new window)");
    item("blank-http", plain_http_origin(context) + "/download-help", "_blank",
         "Download help over plain http (new window)");
    item("mailto-blank", "mailto:support@varnelo.example", "_blank", "E-mail support");
    item("tel-plus-blank", "tel:+3221234567", "_blank", "Call +32 2 123 45 67");
    item("tel-blank", "tel:3221234567", "_blank", "Call 32 2 123 45 67");
    item("ftp-blank", "ftp://localhost/invoices/2026-Q4.zip", "_blank", "Archive on FTP");
    item("file-blank", "file:///tmp/varnelo-export.csv", "_blank", "Local export file");
    item("same-no-target", partner + "/landing?from=links", "", "Payzora terms (this window)");
    item("same-self-target", partner + "/landing?from=links-self", "_self",
         "Payzora terms (target _self)");
    item("same-named-target", partner + "/landing?from=links-named", "payzora",
         "Payzora terms (named window)");
    item("pdf-blank", "/invoices/17.pdf", "_blank", "Invoice 2026-0017 as PDF (new window)");
    body += "  <li><a id=\"image-link\" href=\"" + partner +
            "/landing?from=image\" target=\"_blank\"><img id=\"image-in-link\" "
            "src=\"/static/logo.svg\" alt=\"Payzora\" width=\"120\" height=\"32\"></a></li>\n";
    body +=
        "  <li><a id=\"blank-stopped\" href=\"" + partner +
        "/landing?from=stopped\" target=\"_blank\">Payzora (handler stops the click)</a></li>\n";
    body += "  <li id=\"nested-holder\"></li>\n</ul>\n";

    // The parser does not allow a link inside a link, so the nested pair is built by script.
    std::string script = "var partner = '" + foreign_origin(context) + "';\n";
    script += R"js(
(function () {
    var outer = document.createElement('a');
    outer.id = 'nested-outer';
    outer.href = partner + '/landing?from=outer';
    outer.target = '_blank';
    outer.textContent = 'Outer link: ';
    var inner = document.createElement('a');
    inner.id = 'nested-inner';
    inner.href = partner + '/landing?from=inner';
    inner.target = '_blank';
    inner.textContent = 'inner link';
    outer.appendChild(inner);
    document.getElementById('nested-holder').appendChild(outer);
})();
document.getElementById('blank-stopped').addEventListener('click', function (event) {
    event.stopPropagation();
});
)js";
    return service_page("Contacts and links", context, body, script);
}

}  // namespace demo::pages
