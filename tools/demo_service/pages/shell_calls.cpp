#include "pages.hpp"

namespace demo::pages {
namespace {

// Runs the calls named in the query's calls= (a JSON array of {call, args}) through the
// desktop shell's page API, one after the other, and reports each answer as "shell-call".
// An embedded frame reports whether it finds the page API too ("frame-api").
constexpr std::string_view kCallsScript = R"js(
(function () {
    var planned = [];
    try {
        planned = JSON.parse(new URLSearchParams(location.search).get('calls') || '[]');
    } catch (error) {
        report('shell-calls-invalid', {message: String(error.message)});
    }
    report('shell-api', {available: !!shellApi()});
    var log = document.getElementById('shell-calls-log');
    function note(index, entry) {
        var line = document.createElement('li');
        line.textContent = JSON.stringify(entry);
        log.appendChild(line);
        entry.index = index;
        report('shell-call', entry);
    }
    function run(index) {
        if (index >= planned.length) {
            report('shell-calls-done', {count: planned.length});
            return;
        }
        var call = planned[index];
        callShellCommand(call.call, call.args).then(function (value) {
            note(index, {name: call.call, ok: true, value: value === undefined ? 'undefined' : value});
        }, function (error) {
            note(index, {name: call.call, ok: false, error: String(error && error.message || error)});
        }).then(function () { run(index + 1); });
    }
    run(0);
})();
)js";

constexpr std::string_view kFrameDocument =
    "<script>parent.report('frame-api', {available: typeof window[parent.SHELL_API_NAME] !== "
    "'undefined', webkit: !!(window.webkit && window.webkit.messageHandlers)});</script>";

}  // namespace

std::string shell_calls_page(const PageContext& context) {
    std::string body = R"html(
<h1>Shell calls</h1>
<ol id="shell-calls-log"></ol>
<iframe id="shell-calls-frame" title="frame" width="200" height="40" srcdoc=")html";
    body += html_escape(kFrameDocument);
    body += "\"></iframe>\n";
    std::string script(kShellApiScript);
    script += "window.SHELL_API_NAME = SHELL_API_NAME;\n";
    script += kCallsScript;
    return service_page("Shell calls", context, body, script);
}

}  // namespace demo::pages
