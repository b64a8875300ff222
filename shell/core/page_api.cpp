/*
 * Holds the script that defines window.VarneloDesktop at document start and builds the scripts the
 * shell evaluates to deliver events to it. A call leaves the page as a cancelable custom event
 * with the detail "<id>:<json>". An answer event whose detail is "<id>:v<json>" resolves the
 * pending promise of that id, and any other letter after the colon rejects it with the rest as the
 * message. The script runs only in the top window, so frames get no API. listen first registers
 * with the shell and then keeps the handler under the returned id. A handler that throws has its
 * error rethrown later from a timer, so delivery itself never fails.
 */
#include "shell/page_api.hpp"

namespace shell {
namespace {

// Every helper the object relies on is taken at document start, before the page's own
// scripts run, so that a page replacing JSON or CustomEvent cannot change how calls travel.
constexpr std::string_view kScript = R"js((function () {
    'use strict';
    if (window.top !== window || Object.prototype.hasOwnProperty.call(window, 'VarneloDesktop')) {
        return;
    }
    var CALL_EVENT = 'varnelo-desktop-call';
    var ANSWER_EVENT = 'varnelo-desktop-answer';
    var stringify = JSON.stringify;
    var parse = JSON.parse;
    var PageCustomEvent = CustomEvent;
    var PageError = Error;
    var PagePromise = Promise;
    var PageMap = Map;
    var dispatch = EventTarget.prototype.dispatchEvent.bind(window);
    var pending = new PageMap();
    var listeners = new PageMap();
    var nextId = 1;

    window.addEventListener(ANSWER_EVENT, function (event) {
        var detail = event.detail;
        if (typeof detail !== 'string') {
            return;
        }
        var colon = detail.indexOf(':');
        var id = detail.slice(0, colon);
        var call = pending.get(id);
        if (!call || colon + 1 >= detail.length) {
            return;
        }
        pending.delete(id);
        var kind = detail.charAt(colon + 1);
        var text = detail.slice(colon + 2);
        if (kind !== 'v') {
            call.reject(new PageError(text));
            return;
        }
        try {
            call.resolve(parse(text));
        } catch (error) {
            call.reject(new PageError('the answer is not JSON'));
        }
    });

    function invoke(name, args) {
        return new PagePromise(function (resolve, reject) {
            if (typeof name !== 'string') {
                reject(new PageError('the command or operation name must be a string'));
                return;
            }
            var message;
            try {
                message = stringify({call: name, args: args === undefined ? null : args});
            } catch (error) {
                reject(new PageError('the arguments cannot be sent as JSON: ' + error.message));
                return;
            }
            if (message === undefined) {
                reject(new PageError('the arguments cannot be sent as JSON'));
                return;
            }
            var id = String(nextId++);
            pending.set(id, {resolve: resolve, reject: reject});
            var taken = !dispatch(new PageCustomEvent(CALL_EVENT, {
                detail: id + ':' + message,
                cancelable: true
            }));
            if (!taken) {
                pending.delete(id);
                reject(new PageError('the shell is not reachable from this document'));
            }
        });
    }

    function listen(event, handler) {
        if (typeof handler !== 'function') {
            return PagePromise.reject(new PageError('the listener must be a function'));
        }
        return invoke('event.listen', {event: event}).then(function (id) {
            listeners.set(id, handler);
            return function unlisten() {
                listeners.delete(id);
                return invoke('event.unlisten', {event: event, id: id});
            };
        });
    }

    function deliver(id, event, payload) {
        var handler = listeners.get(id);
        if (handler) {
            try {
                handler({event: event, id: id, payload: payload});
            } catch (error) {
                setTimeout(function () { throw error; }, 0);
            }
        }
    }

    var api = {};
    function constant(name, value, enumerable) {
        Object.defineProperty(api, name, {value: value, enumerable: enumerable !== false});
    }
    constant('invoke', invoke);
    constant('listen', listen);
    constant('emit', function (event, payload) {
        return invoke('event.emit', {event: event, payload: payload === undefined ? null : payload});
    });
    constant('emitTo', function (target, event, payload) {
        return invoke('event.emit_to', {
            target: target, event: event, payload: payload === undefined ? null : payload
        });
    });
    constant('_deliver', deliver, false);
    Object.defineProperty(window, 'VarneloDesktop', {value: api, enumerable: false});
})();
)js";

}  // namespace

// The view refers to a constant string and stays valid for the whole program.
std::string_view page_api_script() {
    return kScript;
}

// For listener 3, event "drop" and payload {"n":1}, the result is the call of the anonymous
// function with [3,"drop",{"n":1}]. The three values travel as one JSON array literal that the
// page evaluates as code.
std::string event_delivery_script(long long listener_id, std::string_view event,
                                  const nlohmann::json& payload) {
    // The payload is text the shell serialised itself; replacing invalid UTF-8 keeps a
    // stray file name from dropping the whole event.
    const nlohmann::json args = {listener_id, std::string(event), payload};
    // Compact output with non-ASCII characters kept as UTF-8 rather than escaped.
    const std::string text = args.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // In a document where the API was never defined, such as a frame, the test finds nothing and
    // the delivery does nothing.
    return "(function(a){var api=window." + std::string(kPageApiName) +
           ";if(api){api._deliver(a[0],a[1],a[2]);}})(" + text + ");";
}

}  // namespace shell
