/*
 * Exercises the standard Notification API. The page reads the permission once at start, then
 * offers request, show, read and assign actions on pageActions, each bound to a button. Every
 * outcome goes through note, which adds a line to the visible log and sends the same event and
 * data to report. The visible list and the test log therefore always match.
 */
#include "pages.hpp"

namespace demo::pages {

// Uses the standard Notification API the way the web application does, and shows and reports
// every step: the permission as first read, the answer of requestPermission, the options
// object after construction, and what assigning to Notification.permission does.
std::string notifications_page(const PageContext& context) {
    // The initial-permission span is filled once by the script, while notification-log gets one
    // item per note call.
    constexpr std::string_view body = R"html(
<h1>Payment notifications</h1>
<p>Get a desktop notification when a customer pays an invoice.</p>
<section class="card actions">
  <button id="request-permission" type="button">Allow notifications</button>
  <button id="show-notification" type="button">Send a test notification</button>
  <button id="read-permission" type="button">Check permission</button>
  <button id="assign-permission" type="button">Force permission</button>
</section>
<section class="card">
  <h2>What this page sees</h2>
  <p>Permission when the page started: <span id="initial-permission"></span></p>
  <ol id="notification-log"></ol>
</section>
)html";
    // The typeof check lets a missing API show 'unsupported' instead of throwing. Wrapping
    // requestPermission in Promise.resolve lets .then work whether it returns a promise or a plain
    // value. show reads the permission before construction and then reports whether the options
    // object gained a title or was frozen. The page script is not in strict mode, so with a
    // getter-only permission the assignment is silently ignored and threw stays false. The
    // reported permission then shows whether anything changed.
    constexpr std::string_view script = R"js(
var initialPermission = typeof Notification === 'undefined' ? 'unsupported' : Notification.permission;
document.getElementById('initial-permission').textContent = initialPermission;
report('notification-initial', {permission: initialPermission});

function note(event, data) {
    var line = document.createElement('li');
    line.textContent = event + ': ' + JSON.stringify(data);
    document.getElementById('notification-log').appendChild(line);
    report(event, data);
}

pageActions.request = function () {
    Promise.resolve(Notification.requestPermission()).then(function (answer) {
        note('notification-request', {answer: answer, permission: Notification.permission});
    }, function (error) {
        note('notification-request-failed', {message: String(error && error.message || error)});
    });
};

pageActions.show = function () {
    var options = {body: 'Brasserie De Koninck BV paid invoice 2026-0017 (€ 1.210,00).', tag: 'payment-17'};
    var permission = Notification.permission;
    try {
        var notification = new Notification('Payment received', options);
        note('notification-shown', {
            permissionBefore: permission,
            optionsTitle: 'title' in options ? options.title : null,
            optionsFrozen: Object.isFrozen(options),
            hasClose: !!(notification && typeof notification.close === 'function')
        });
    } catch (error) {
        note('notification-show-failed', {message: String(error && error.message || error)});
    }
};

pageActions.read = function () {
    note('notification-permission', {permission: Notification.permission});
};

pageActions.assign = function () {
    try {
        Notification.permission = 'granted';
        note('notification-assign', {threw: false, permission: Notification.permission});
    } catch (error) {
        note('notification-assign', {threw: true, message: error.message, permission: Notification.permission});
    }
};

document.getElementById('request-permission').addEventListener('click', pageActions.request);
document.getElementById('show-notification').addEventListener('click', pageActions.show);
document.getElementById('read-permission').addEventListener('click', pageActions.read);
document.getElementById('assign-permission').addEventListener('click', pageActions.assign);
)js";
    // The four actions are also reachable through data-run or run=, for example run=request,show.
    return service_page("Notifications", context, body, script);
}

}  // namespace demo::pages
