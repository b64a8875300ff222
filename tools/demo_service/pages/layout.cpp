#include <string>

#include "pages.hpp"

namespace demo::pages {

// Every page calls report(event, data) to tell the tests what it saw; the service logs the
// request and the tests read the log. The script also reports, without help from the page:
//   page-load          as soon as the document starts running scripts
//   ready              after the load event, with the layout box of every element with an id
//                      and the body's inline zoom
//   page-show          every time the document is shown, from the back-forward cache too
//   click              after each click has been dispatched (target id, button, defaultPrevented)
//   body-child-added   / body-child-removed for elements that something else puts on the body
// and runs the page actions named in the body's data-run attribute or in the query's run=.
const std::string_view kReporterScript = R"js(
(function () {
    'use strict';
    function report(event, data) {
        try {
            fetch('/report?event=' + encodeURIComponent(event), {
                method: 'POST',
                keepalive: true,
                headers: {'Content-Type': 'application/json'},
                body: JSON.stringify(data || {})
            }).catch(function () {});
        } catch (e) {
            // A page that is going away may refuse new requests; nothing to do then.
        }
    }
    window.report = report;
    window.pageActions = window.pageActions || {};

    report('page-load', {
        href: location.href,
        userAgent: navigator.userAgent,
        referrer: document.referrer
    });

    window.addEventListener('click', function (event) {
        var target = event.target instanceof Element ? event.target.closest('[id]') : null;
        setTimeout(function () {
            report('click', {
                id: target ? target.id : null,
                button: event.button,
                defaultPrevented: event.defaultPrevented
            });
        }, 0);
    }, true);

    function describe(node) {
        return {
            tag: node.tagName.toLowerCase(),
            text: node.textContent,
            style: node.getAttribute('style')
        };
    }

    // Also when the document comes back from the back-forward cache without running again.
    window.addEventListener('pageshow', function (event) {
        report('page-show', {href: location.href, persisted: event.persisted});
    });
    window.addEventListener('load', function () {
        var elements = {};
        document.querySelectorAll('[id]').forEach(function (element) {
            var box = element.getBoundingClientRect();
            elements[element.id] = [box.left, box.top, box.width, box.height];
        });
        report('ready', {
            href: location.href,
            title: document.title,
            bodyZoom: document.body.style.zoom,
            devicePixelRatio: window.devicePixelRatio,
            viewport: [window.innerWidth, window.innerHeight],
            elements: elements
        });

        new MutationObserver(function (records) {
            records.forEach(function (record) {
                record.addedNodes.forEach(function (node) {
                    if (node.nodeType === Node.ELEMENT_NODE && !node.hasAttribute('data-page')) {
                        report('body-child-added', describe(node));
                    }
                });
                record.removedNodes.forEach(function (node) {
                    if (node.nodeType === Node.ELEMENT_NODE && !node.hasAttribute('data-page')) {
                        report('body-child-removed', describe(node));
                    }
                });
            });
        }).observe(document.body, {childList: true});

        var planned = document.body.dataset.run ||
            new URLSearchParams(location.search).get('run') || '';
        planned.split(',').filter(Boolean).forEach(function (name) {
            var action = window.pageActions[name];
            if (action) {
                action();
            } else {
                report('unknown-action', {name: name});
            }
        });
    });
})();
)js";

// The desktop shell puts its page API on one global object. Its name is kept in one place so
// that it is trivially changed.
const std::string_view kShellApiScript = R"js(
const SHELL_API_NAME = 'VarneloDesktop';

function shellApi() {
    return window[SHELL_API_NAME] || null;
}

function callShellCommand(name, args) {
    var api = shellApi();
    if (!api) {
        return Promise.reject(new Error('shell API not available'));
    }
    return Promise.resolve(api.invoke(name, args));
}
)js";

std::string html_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string service_origin(const PageContext& context) {
    return "https://localhost:" + std::to_string(context.service_port);
}

std::string plain_http_origin(const PageContext& context) {
    return "http://localhost:" + std::to_string(context.http_port);
}

std::string foreign_origin(const PageContext& context) {
    return "https://localhost:" + std::to_string(context.foreign_port);
}

std::string service_page(std::string_view title, const PageContext& context, std::string_view body,
                         std::string_view script) {
    std::string html;
    html += "<!DOCTYPE html>\n<html lang=\"nl-BE\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>" + html_escape(title) + " - Varnelo</title>\n";
    html += "<link rel=\"stylesheet\" href=\"/static/app.css\">\n<script>";
    html += kReporterScript;
    html += "</script>\n</head>\n<body data-run=\"" + html_escape(context.run) + "\">\n";
    html += R"html(<header data-page>
  <a class="brand" href="/">Varnelo</a>
  <nav>
    <a href="/">Dashboard</a>
    <a href="/invoices">Invoices</a>
    <a href="/links">Contacts &amp; links</a>
    <a href="/notifications">Notifications</a>
    <a href="/downloads-folder">Downloads</a>
    <a href="/zoom">Display</a>
  </nav>
)html";
    html += context.signed_in ? "  <span class=\"account\">Signed in</span>\n"
                              : "  <a class=\"account\" href=\"/login\">Sign in</a>\n";
    html += "</header>\n<main data-page>\n";
    html += body;
    html += "\n</main>\n";
    if (!script.empty()) {
        html += "<script data-page>\n";
        html += script;
        html += "\n</script>\n";
    }
    html += "</body>\n</html>\n";
    return html;
}

}  // namespace demo::pages
