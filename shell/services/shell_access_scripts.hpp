#pragma once
// The scripts of the "shell" page service, the same on every platform.

#include <string_view>

namespace shell::shell_access_scripts {

// Makes a link with target "_blank" to a web, mail or telephone address open outside the
// shell: the walk from the clicked element stops at the innermost link, whatever it is.
constexpr std::string_view kLinkScript = R"js((function () {
    'use strict';
    var api = window.VarneloDesktop;
    var invoke = api ? api.invoke : null;
    var schemes = ['http://', 'https://', 'mailto:', 'tel:'];

    function opensOutside(link) {
        var address = link.href;
        if (typeof address !== 'string' || address === '' || link.target !== '_blank') {
            return false;
        }
        for (var i = 0; i < schemes.length; i++) {
            if (address.indexOf(schemes[i]) === 0) {
                return true;
            }
        }
        return false;
    }

    function onClick(event) {
        var element = event.target;
        while (element && !(element instanceof Element)) {
            element = element.parentNode;
        }
        for (; element; element = element.parentElement) {
            if (element.matches('a')) {
                if (opensOutside(element)) {
                    event.preventDefault();
                    if (invoke) {
                        invoke('shell.open', {address: element.href});
                    }
                }
                return;
            }
        }
    }

    function install() {
        var body = document.querySelector('body');
        if (body) {
            body.addEventListener('click', onClick);
        }
    }

    if (document.readyState === 'complete' || document.readyState === 'interactive') {
        install();
    } else {
        window.addEventListener('DOMContentLoaded', install, true);
    }
})();
)js";

constexpr std::string_view kApiSection = R"js((function () {
    'use strict';
    var api = window.VarneloDesktop;
    if (!api || Object.prototype.hasOwnProperty.call(api, 'shell')) {
        return;
    }
    var invoke = api.invoke;
    Object.defineProperty(api, 'shell', {enumerable: true, value: Object.freeze({
        open: function (address) { return invoke('shell.open', {address: address}); }
    })});
})();
)js";

}  // namespace shell::shell_access_scripts
