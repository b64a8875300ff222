#pragma once
// The engine end of the page bridge in a WebKitGTK web view.
//
// Page calls never reach a handler the page can touch. The message handler lives in an
// isolated script world; a relay script in that world, injected into the top-level document
// only, takes the page API's call events, stamps them with its own document's address and
// forwards them. The stamp is cross-checked against the address recorded when the document
// committed, so a call is credited to the document that made it or to none.

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "glib/gobject_ptr.hpp"
#include "shell/backend.hpp"
#include "shell/url.hpp"

namespace shell::gtk {

class PageRelay {
  public:
    PageRelay(std::string label, BackendHost& host) : label_(std::move(label)), host_(host) {}
    ~PageRelay();
    PageRelay(const PageRelay&) = delete;
    PageRelay& operator=(const PageRelay&) = delete;

    // Installs the handler and the relay script; call before the web view loads anything.
    void attach_to_content(WebKitUserContentManager* content);
    // Follows the web view's commits; call once the web view exists.
    void attach_to_view(WebKitWebView* view);

    // For benchmarks and diagnostics: the world and handler names of the relay.
    static const char* world_name();
    static const char* handler_name();

  private:
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer self);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    void deliver(JSCValue* value, WebKitScriptMessageReply* reply);

    std::string label_;
    BackendHost& host_;
    glib::GObjectPtr<WebKitUserContentManager> content_;
    glib::GObjectPtr<WebKitWebView> view_;
    std::optional<Url> committed_;
    // The last stamp believed, valid until the next commit.
    std::string last_stamp_;
    std::optional<Url> last_credited_;
};

}  // namespace shell::gtk
