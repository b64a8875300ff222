/*
 * Renders the invoices table and the exports section, with download targets reached in several
 * ways. There are direct links, some with capital extensions or an image or span inside them. Some
 * buttons navigate through inline onclick handlers and one through a listener attached by script.
 * Invoice 19's second link stops its click from propagating.
 */
#include "pages.hpp"

namespace demo::pages {

// Links and buttons of every shape a download can take on this page: plain download
// endpoints, file-name links (also in capitals), an icon inside a link, buttons with an
// inline handler and with a handler attached from script, and a link that stops its click.
std::string invoices_page(const PageContext& context) {
    constexpr std::string_view body = R"html(
<h1>Invoices</h1>
<table class="invoices">
  <thead>
    <tr><th>Number</th><th>Customer</th><th>Date</th><th>Amount (incl. VAT)</th><th>Files</th></tr>
  </thead>
  <tbody>
    <tr>
      <td>2026-0017</td><td>Brasserie De Koninck BV</td><td>14/12/2026</td><td>€ 1.210,00</td>
      <td>
        <a id="invoice-17-download" href="/invoices/17/download">Download</a>
        <a id="invoice-17-pdf" href="/invoices/17.pdf">PDF</a>
        <a id="invoice-17-peppol" href="/exports/peppol-17.xml">Peppol UBL</a>
      </td>
    </tr>
    <tr>
      <td>2026-0018</td><td>Atelier Vermeulen</td><td>18/12/2026</td><td>€ 847,00</td>
      <td>
        <a id="invoice-18-pdf-caps" href="/invoices/18.PDF">PDF</a>
        <a id="invoice-18-icon-link" href="/invoices/18.pdf"><img id="invoice-18-icon"
           src="/static/pdf-icon.svg" alt="PDF" width="24" height="24"></a>
      </td>
    </tr>
    <tr>
      <td>2026-0019</td><td>Garage Peeters &amp; Zonen</td><td>22/12/2026</td><td>€ 2.420,00</td>
      <td>
        <a id="invoice-19-span-link" href="/invoices/19.pdf"><span id="invoice-19-span"
           class="icon">⬇</span></a>
        <a id="invoice-19-stopped" href="/invoices/19/download">Download</a>
      </td>
    </tr>
  </tbody>
</table>

<section class="card actions">
  <h2>Exports</h2>
  <a id="export-q4" href="/exports/2026-Q4.xlsx">Q4 2026 sales ledger (Excel)</a>
  <button id="download-button" onclick="downloadInvoice(17)">Download invoice 2026-0017</button>
  <button id="start-download-button" onclick="startDownload(17)">Download again</button>
  <button id="export-button" type="button">Export Q4 2026</button>
  <a id="download-help" href="/download-help">Problems downloading?</a>
  <a id="invoices-back" href="/">Back to the dashboard</a>
</section>
)html";
    // downloadInvoice and startDownload are top-level function declarations, so they become
    // globals that the inline onclick attributes can call. downloadInvoice(17) goes to
    // /invoices/17/download and startDownload(17) goes to /invoices/17.pdf. stopPropagation on
    // invoice-19-stopped leaves defaultPrevented false, so navigation still happens. The
    // reporter's window listener still reports that click because it listens in the capture phase.
    constexpr std::string_view script = R"js(
function downloadInvoice(number) {
    location.href = '/invoices/' + number + '/download';
}
function startDownload(number) {
    location.href = '/invoices/' + number + '.pdf';
}
document.getElementById('export-button').addEventListener('click', function () {
    location.href = '/exports/2026-Q4.xlsx';
});
document.getElementById('invoice-19-stopped').addEventListener('click', function (event) {
    event.stopPropagation();
});
)js";
    // Every element id used by the script is defined in the body above, so the script can run as
    // soon as it is parsed.
    return service_page("Invoices", context, body, script);
}

}  // namespace demo::pages
