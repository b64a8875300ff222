/*
 * Renders the dashboard: fixed figure tiles, links to the other service pages and to the foreign
 * landing page, and a status line. The page script fills in the status line from /api/ping and
 * reports the result.
 */
#include "pages.hpp"

namespace demo::pages {

std::string dashboard_page(const PageContext& context) {
    std::string body = R"html(
<h1>Dashboard</h1>
<section class="tiles">
  <div class="tile"><span class="figure">€ 18.420,50</span><span>Open invoices (12)</span></div>
  <div class="tile"><span class="figure">€ 3.105,00</span><span>Overdue (2)</span></div>
  <div class="tile"><span class="figure">€ 4.211,75</span><span>VAT due Q4 2026</span></div>
</section>
<section class="card">
  <h2>Go to</h2>
  <ul>
    <li><a id="to-invoices" href="/invoices">Invoices and exports</a></li>
    <li><a id="to-links" href="/links">Contacts, help and partner links</a></li>
    <li><a id="to-notifications" href="/notifications">Payment notifications</a></li>
    <li><a id="to-downloads-folder" href="/downloads-folder">Downloaded files</a></li>
    <li><a id="to-zoom" href="/zoom">Display settings</a></li>
    <li><a id="to-history" href="/history/1">Activity history</a></li>
)html";
    // This link is built from the context because it must carry the foreign port. A plain path
    // would stay on the service origin.
    body += "    <li><a id=\"to-foreign\" href=\"" + foreign_origin(context) +
            "/landing\">Pay an incoming invoice with Payzora</a></li>\n";
    // The page also loads /static/app.js as a separate script, next to the inline script that
    // service_page adds after the main element.
    body += R"html(  </ul>
</section>
<p class="small">Service status: <span id="ping-status">checking…</span></p>
<script data-page src="/static/app.js"></script>
)html";
    // Shows 'online' only when the JSON answer has a truthy ok, and 'degraded' for any other JSON.
    // A network failure or a body that is not JSON rejects into catch, which shows 'offline' and
    // reports ping-failed.
    constexpr std::string_view script = R"js(
fetch('/api/ping')
    .then(function (response) { return response.json(); })
    .then(function (answer) {
        document.getElementById('ping-status').textContent = answer.ok ? 'online' : 'degraded';
        report('ping', answer);
    })
    .catch(function (error) {
        document.getElementById('ping-status').textContent = 'offline';
        report('ping-failed', {message: String(error)});
    });
)js";
    return service_page("Dashboard", context, body, script);
}

}  // namespace demo::pages
