/*
 * Page for the shell's open_downloads_folder command. Three buttons call it plainly, with an
 * argument object, and under a differently cased name. Each outcome is written to the result span
 * and reported as shell-command. When the shell API is absent, the page says so and makes no call.
 */
#include "pages.hpp"

namespace demo::pages {

std::string downloads_folder_page(const PageContext& context) {
    constexpr std::string_view body = R"html(
<h1>Downloaded files</h1>
<p>Invoices and exports you download are saved in your Downloads folder.</p>
<section class="card actions">
  <button id="open-downloads" type="button">Open my Downloads folder</button>
  <button id="open-downloads-with-arguments" type="button">Open with extra arguments</button>
  <button id="open-downloads-wrong-case" type="button">Open (misspelt command)</button>
</section>
<p>Result: <span id="shell-result">nothing yet</span></p>
)html";
    // The shell helpers must precede the page script, which calls shellApi() and
    // callShellCommand().
    std::string script(kShellApiScript);
    // runCommand checks shellApi() first so a missing API reports available:false instead of going
    // through callShellCommand's rejection. An undefined result is reported as the string
    // 'undefined' because JSON.stringify drops undefined properties. The actions sit on
    // pageActions, so the reporter can also run them through data-run or run= without a click.
    script += R"js(
function runCommand(name, args) {
    var output = document.getElementById('shell-result');
    if (!shellApi()) {
        output.textContent = 'shell API not available';
        report('shell-command', {name: name, available: false});
        return;
    }
    callShellCommand(name, args).then(function (value) {
        output.textContent = 'done: ' + JSON.stringify(value);
        report('shell-command', {name: name, available: true, ok: true,
                                 value: value === undefined ? 'undefined' : value});
    }, function (error) {
        var message = String(error && error.message || error);
        output.textContent = 'failed: ' + message;
        report('shell-command', {name: name, available: true, ok: false, error: message});
    });
}

pageActions.open = function () { runCommand('open_downloads_folder'); };
pageActions.openWithArguments = function () {
    runCommand('open_downloads_folder', {folder: '/etc', reveal: true});
};
pageActions.openWrongCase = function () { runCommand('Open_Downloads_Folder'); };

document.getElementById('open-downloads').addEventListener('click', pageActions.open);
document.getElementById('open-downloads-with-arguments')
    .addEventListener('click', pageActions.openWithArguments);
document.getElementById('open-downloads-wrong-case')
    .addEventListener('click', pageActions.openWrongCase);
report('shell-api', {available: !!shellApi()});
if (!shellApi()) {
    document.getElementById('shell-result').textContent = 'shell API not available';
}
)js";
    // The shell-api event reports at load whether the API object exists, separately from any
    // command result.
    return service_page("Downloads", context, body, script);
}

}  // namespace demo::pages
