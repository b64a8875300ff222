/*
 * Holds the notification service's page scripts as compile-time text, plus with_platform, which
 * turns the platform placeholder into a literal before a script is injected. kNotificationScript
 * replaces window.Notification with a constructor that sends each notification through the
 * bridge's invoke, and keeps a permission that only its own setPermission may write. kApiSection
 * adds a frozen notification object to the bridge. Both cope with a missing window.VarneloDesktop:
 * the first uses an invoke that always rejects, and the second does nothing.
 */
#pragma once
// The scripts of the "notification" page service, the same on every platform.

#include <string>
#include <string_view>

namespace shell::notification_scripts {

// Appears in kNotificationScript as a bare identifier, so the script must pass through
// with_platform first; left unreplaced, the read would throw a ReferenceError under strict mode.
constexpr std::string_view kWindowsPlaceholder = "__VARNELO_IS_WINDOWS__";

// Replaces the page's Notification API with one backed by the service. The permission is the
// script's own: it starts at "default" and only the script can change it.
constexpr std::string_view kNotificationScript = R"js((function () {
    'use strict';
    var api = window.VarneloDesktop;
    var invoke = api ? api.invoke : function () {
        return Promise.reject(new Error('the shell is not reachable from this document'));
    };
    var isWindows = __VARNELO_IS_WINDOWS__;
    var permission = 'default';
    var mayChangePermission = false;

    function setPermission(value) {
        mayChangePermission = true;
        Notification.permission = value;
        mayChangePermission = false;
    }

    function isPermissionGranted() {
        if (isWindows) {
            return Promise.resolve(permission === 'granted');
        }
        return invoke('notification.is_permission_granted', null);
    }

    function Notification(title, options) {
        var settings = options || {};
        settings.title = title;
        Object.freeze(settings);
        invoke('notification.notify', {options: settings});
    }

    Notification.requestPermission = function () {
        return invoke('notification.request_permission', null).then(function (answer) {
            setPermission(answer === 'prompt' || answer === 'prompt-with-rationale'
                ? 'default' : answer);
            return answer;
        });
    };

    Object.defineProperty(Notification, 'permission', {
        enumerable: true,
        get: function () { return permission; },
        set: function (value) {
            if (!mayChangePermission) {
                throw new Error('Readonly property');
            }
            permission = value;
        }
    });

    window.Notification = Notification;

    isPermissionGranted().then(function (granted) {
        setPermission(granted ? 'granted' : 'denied');
    });
})();
)js";

// Needs no substitution. The own-property check makes a second run a no-op that keeps the first
// frozen object. Each method returns the promise from invoke, unlike the Notification constructor,
// which drops it.
constexpr std::string_view kApiSection = R"js((function () {
    'use strict';
    var api = window.VarneloDesktop;
    if (!api || Object.prototype.hasOwnProperty.call(api, 'notification')) {
        return;
    }
    var invoke = api.invoke;
    Object.defineProperty(api, 'notification', {enumerable: true, value: Object.freeze({
        notify: function (options) { return invoke('notification.notify', {options: options}); },
        requestPermission: function () { return invoke('notification.request_permission', null); },
        isPermissionGranted: function () {
            return invoke('notification.is_permission_granted', null);
        }
    })});
})();
)js";

// Replaces only the first occurrence of the placeholder; a script without it, such as kApiSection,
// comes back unchanged.
inline std::string with_platform(std::string_view script) {
    std::string text(script);
    // This script always takes the Windows branch: permission is kept by the page itself.
    if (const auto at = text.find(kWindowsPlaceholder); at != std::string::npos) {
        text.replace(at, kWindowsPlaceholder.size(), "true");
    }
    return text;
}

}  // namespace shell::notification_scripts
