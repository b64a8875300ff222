/*
 * Builds the display page from a fixed body and script handed to service_page; the script fills
 * #zoom-value and sends 'zoom' and 'key' reports.
 */
#include "pages.hpp"

namespace demo::pages {

// Shows the body's inline zoom and reports every change of it, and every key the page gets.
std::string zoom_page(const PageContext& context) {
    constexpr std::string_view body = R"html(
<h1>Display</h1>
<p>Use View › Zoom In, Zoom Out and Actual Size to change the size of the text.</p>
<p class="figure">Zoom: <span id="zoom-value"></span></p>
<p><a id="zoom-reload" href="/zoom">Open this page again</a></p>
<p><label>Note <input id="zoom-note" type="text"></label></p>
)html";
    // The keydown listener runs in the capture phase, so a key is reported before any handler on
    // its target; the target is named by id, e.g. zoom-note for the text field. An empty inline
    // zoom is shown as '(not set)' but reported as ''. The first showZoom() call reports the value
    // at load.
    constexpr std::string_view script = R"js(
function showZoom() {
    var zoom = document.body.style.zoom;
    document.getElementById('zoom-value').textContent = zoom === '' ? '(not set)' : zoom;
    report('zoom', {zoom: zoom});
}
document.addEventListener('keydown', function (event) {
    report('key', {key: event.key, code: event.code, ctrl: event.ctrlKey, alt: event.altKey,
                   target: event.target.id || event.target.tagName.toLowerCase()});
}, true);
new MutationObserver(showZoom).observe(document.body, {attributes: true, attributeFilter: ['style']});
showZoom();
)js";
    return service_page("Display", context, body, script);
}

}  // namespace demo::pages
