/*
 * Builds the receipts drop page by joining the shell API helpers and the page's own script, then
 * passing them to service_page with static drop-zone HTML. Inside the shell it subscribes to the
 * window's drag-drop event and reports whether subscribing worked. In every case it cancels
 * dragenter and dragover so the document accepts a drop. On a drop it writes the file names into
 * the page and reports the names, the URI list and the data types.
 */
#include "pages.hpp"

namespace demo::pages {

// A drop zone for receipts: reports every HTML drop it receives, so tests can tell whether
// a file dropped on the window reached the page.
std::string attachments_page(const PageContext& context) {
    constexpr std::string_view body = R"html(
<h1>Attach receipts</h1>
<p>Drop a receipt or a purchase invoice on this page to attach it to your expenses.</p>
<div id="drop-zone" class="card" style="height:320px;border:2px dashed #1a237e">
  Drop files here</div>
<p id="drop-result">No file attached yet.</p>
)html";
    constexpr std::string_view own_script = R"js(
// In the desktop shell, dropped files come as the window's drag-drop event instead.
var api = shellApi();
if (api) {
    api.listen('drag-drop', function (payload) { report('shell-drop', payload); })
        .then(function () { report('shell-drop-listening', {}); },
              function (error) { report('shell-drop-listening', {error: error.message}); });
}
['dragenter', 'dragover'].forEach(function (name) {
    document.addEventListener(name, function (event) { event.preventDefault(); });
});
document.addEventListener('drop', function (event) {
    event.preventDefault();
    var names = Array.prototype.map.call(event.dataTransfer.files, function (f) { return f.name; });
    document.getElementById('drop-result').textContent = 'Attached: ' + names.join(', ');
    report('page-drop', {files: names, uris: event.dataTransfer.getData('text/uri-list'),
                        types: Array.prototype.slice.call(event.dataTransfer.types)});
});
)js";
    // The helpers must come first because own_script calls shellApi() at top level and both parts
    // run as one script element. report() is already defined by the reporter that service_page
    // puts in the head.
    std::string script(kShellApiScript);
    script += own_script;
    return service_page("Attach receipts", context, body, script);
}

}  // namespace demo::pages
