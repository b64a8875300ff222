/*
 * Carries page calls to the host. attach_to_content registers a reply-capable message handler and
 * a document-start script in a separate script world, and attach_to_view follows commits on the
 * view. The script listens in the top frame for a call event, posts the document address and the
 * call body to the handler, and dispatches an answer event with the call's id. on_load_changed
 * records the committed URL and drops the cached credit. deliver checks the message's shape,
 * credits the caller through credited_document against committed_, caching the result per stamp,
 * and hands the host a PageMessage whose Reply answers the page.
 */
#include "gtk/page_relay.hpp"

#include <memory>

#include "core/caller_document.hpp"
#include "glib/gobject_ptr.hpp"
#include "shell/page_api.hpp"

namespace shell::gtk {
namespace {

constexpr char kWorld[] = "varnelo-relay";
// Must match both the detail in the script-message signal name and the handler name the relay
// script looks up.
constexpr char kHandler[] = "varneloCall";

// Runs in the isolated world: the page cannot reach the handler, replace `location`,
// or change the helpers this script uses.
constexpr char kRelayScript[] = R"js((function () {
    'use strict';
    if (window.top !== window) {
        return;
    }
    var handlers = window.webkit && window.webkit.messageHandlers;
    var handler = handlers && handlers.varneloCall;
    if (!handler) {
        return;
    }
    function answer(detail) {
        window.dispatchEvent(new CustomEvent('varnelo-desktop-answer', {detail: detail}));
    }
    window.addEventListener('varnelo-desktop-call', function (event) {
        var detail = event.detail;
        if (typeof detail !== 'string') {
            return;
        }
        var colon = detail.indexOf(':');
        if (colon <= 0) {
            return;
        }
        event.preventDefault();
        var id = detail.slice(0, colon);
        handler.postMessage([location.href, detail.slice(colon + 1)]).then(function (value) {
            answer(id + ':v' + (typeof value === 'string' ? value : 'null'));
        }, function (error) {
            answer(id + ':e' + (error && error.message !== undefined ? error.message : error));
        });
    }, true);
})();
)js";

// Deleter that lets a shared_ptr release the extra reply reference deliver takes.
struct ReplyUnref {
    void operator()(WebKitScriptMessageReply* reply) const {
        webkit_script_message_reply_unref(reply);
    }
};

// Reads the string as bytes so the length is exact and embedded NUL bytes survive; a value that
// gives no bytes yields an empty string.
std::string bytes_text(JSCValue* value) {
    GBytes* raw = jsc_value_to_string_as_bytes(value);
    if (!raw) {
        return {};
    }
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(raw, &size));
    std::string text(data ? data : "", size);
    g_bytes_unref(raw);
    return text;
}

}  // namespace

const char* PageRelay::world_name() {
    return kWorld;
}
const char* PageRelay::handler_name() {
    return kHandler;
}

PageRelay::~PageRelay() {
    // Handlers are disconnected before the handler name is unregistered, so no message reaches a
    // relay that is being destroyed.
    if (content_) {
        g_signal_handlers_disconnect_by_data(content_.get(), this);
        webkit_user_content_manager_unregister_script_message_handler_in_world(content_.get(),
                                                                               kHandler, kWorld);
    }
    if (view_) {
        g_signal_handlers_disconnect_by_data(view_.get(), this);
    }
}

void PageRelay::attach_to_content(WebKitUserContentManager* content) {
    content_.reset(static_cast<WebKitUserContentManager*>(g_object_ref(content)));
    // The handler lives only in the relay's world, so the script injected below can post to it.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandler,
                                                                           kWorld);
    g_signal_connect(content, "script-message-with-reply-received::varneloCall",
                     G_CALLBACK(&PageRelay::on_message), this);
    WebKitUserScript* script = webkit_user_script_new_for_world(
        kRelayScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

void PageRelay::attach_to_view(WebKitWebView* view) {
    view_.reset(static_cast<WebKitWebView*>(g_object_ref(view)));
    g_signal_connect(view, "load-changed", G_CALLBACK(&PageRelay::on_load_changed), this);
}

// Only a commit changes the document, so the view's URI is read at that point.
void PageRelay::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_COMMITTED) {
        return;
    }
    auto* self = static_cast<PageRelay*>(data);
    const char* uri = webkit_web_view_get_uri(view);
    auto parsed = Url::parse(uri ? uri : "");
    // An address that does not parse leaves committed_ empty for credited_document to judge.
    if (parsed) {
        self->committed_ = std::move(parsed).value();
    } else {
        self->committed_.reset();
    }
    // Forces the next message to be credited afresh against the new document.
    self->last_credited_.reset();
    // Exceptions from the host must not unwind through the C signal emission.
    try {
        self->host_.on_document_committed(self->label_);
    } catch (...) {
    }
}

// Returning TRUE tells WebKit that a reply will be given; if deliver throws, the page gets an
// error straight away.
gboolean PageRelay::on_message(WebKitUserContentManager*, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer data) {
    try {
        static_cast<PageRelay*>(data)->deliver(value, reply);
    } catch (...) {
        webkit_script_message_reply_return_error_message(reply,
                                                         "the shell could not take the call");
    }
    return TRUE;
}

void PageRelay::deliver(JSCValue* value, WebKitScriptMessageReply* raw_reply) {
    // The reply must outlive this signal, so a reference is taken and held by a shared_ptr that
    // every copy of the Reply shares.
    webkit_script_message_reply_ref(raw_reply);
    std::shared_ptr<WebKitScriptMessageReply> reply(raw_reply, ReplyUnref{});
    // The context is kept as well, since the answer may build its string value after this call has
    // returned.
    auto context = glib::GObjectPtr<JSCContext>(
        static_cast<JSCContext*>(g_object_ref(jsc_value_get_context(value))));
    std::shared_ptr<JSCContext> shared_context(context.release(), glib::GObjectUnref{});

    // A success becomes a JavaScript string, which the relay script forwards as "id:v" followed by
    // the value; a failure becomes an error whose message the script forwards after "id:e".
    Reply answer([reply, shared_context](bool ok, const std::string& payload) {
        if (ok) {
            GBytes* bytes = g_bytes_new(payload.data(), payload.size());
            auto text = glib::adopt(jsc_value_new_string_from_bytes(shared_context.get(), bytes));
            g_bytes_unref(bytes);
            webkit_script_message_reply_return_value(reply.get(), text.get());
        } else {
            webkit_script_message_reply_return_error_message(reply.get(), payload.c_str());
        }
    });

    // Only the relay posts here, always as [document address, message].
    if (!jsc_value_is_array(value)) {
        answer.reject("invalid page call: not sent by the shell's relay");
        return;
    }
    auto stamp = glib::adopt(jsc_value_object_get_property_at_index(value, 0));
    auto body = glib::adopt(jsc_value_object_get_property_at_index(value, 1));
    if (!stamp || !body || !jsc_value_is_string(stamp.get()) || !jsc_value_is_string(body.get())) {
        answer.reject("invalid page call: not sent by the shell's relay");
        return;
    }
    // A document calls with the same stamp again and again: parse it once per change.
    std::string stamp_text = bytes_text(stamp.get());
    // On a change of stamp, the stamp is credited again; with the same stamp the earlier credit is
    // reused until a commit clears it.
    if (!last_credited_ || stamp_text != last_stamp_) {
        auto document = credited_document(stamp_text, committed_);
        if (!document) {
            answer.reject(document.error().message);
            return;
        }
        last_credited_ = std::move(document).value();
        last_stamp_ = std::move(stamp_text);
    }
    PageMessage message;
    message.caller.window_label = label_;
    // One web view per window, so both labels are the window's label.
    message.caller.webview_label = label_;
    message.caller.document = last_credited_;
    message.body = bytes_text(body.get());
    message.reply = std::move(answer);
    host_.on_page_message(std::move(message));
}

}  // namespace shell::gtk
