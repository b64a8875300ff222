// The web view on WebView2, the runtime installed on the machine. Compiled only when the build
// names the WebView2 SDK (VARNELO_WEBVIEW2_SDK); written against the SDK's WebView2.h.
//
// - The environment's user-data folder is <local application data>\<profile name>, so
//   cookies and site storage persist between runs.
// - The user agent is set before the first navigation; developer tools, the zoom keys and
//   Ctrl+wheel zoom and external drops onto the page are off.
// - Page calls: a relay script in the top-level document hands the page API's call events to
//   chrome.webview.postMessage; the caller is the document address the engine reports with
//   the message (Source), never anything the message says. Answers go back as web messages.
// - Keys pressed while the page has the focus reach the window's accelerators through
//   AcceleratorKeyPressed; a key that is an accelerator never reaches the page.

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <WebView2.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "shell/page_api.hpp"
#include "win32/com_ptr.hpp"
#include "win32/web_view.hpp"
#include "win32/wide_text.hpp"

namespace shell::win32 {
namespace {

// A COM object around a function, for WebView2's completion and event handlers. The engine
// holds it by reference count, so it deletes itself when the last reference goes.
template <class Interface, const IID& kIid, class... Args>
class Handler final : public Interface {
  public:
    using Function = std::function<HRESULT(Args...)>;

    // Returns a pointer that owns the one reference the object is built with; once the engine has
    // taken its own references on registration, this pointer can go out of scope and the engine's
    // references alone keep the handler alive.
    static ComPtr<Interface> make(Function function) {
        ComPtr<Interface> handler;
        *handler.put() = new Handler(std::move(function));  // starts with one reference
        return handler;
    }

    // Answers only IUnknown and the handler interface kIid, both with the same pointer; any other
    // request gets E_NOINTERFACE and a null out pointer. Each successful answer adds a reference
    // that the caller must release.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kIid)) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    // The interlocked count lets the engine release from any thread. The object deletes itself
    // when the count reaches zero, so the count to return is kept in a local and no member is read
    // after the delete.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            delete this;
        }
        return left;
    }
    // Arguments are forwarded to the stored function, and its HRESULT goes back to the engine; any
    // exception becomes E_FAIL.
    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
        // Nothing may unwind into the engine.
        try {
            return function_(args...);
        } catch (...) {
            return E_FAIL;
        }
    }

  private:
    // The private constructor and destructor mean the object can only be created through make and
    // destroyed only through Release.
    explicit Handler(Function function) : function_(std::move(function)) {}
    ~Handler() = default;

    Function function_;
    LONG references_ = 1;
};

using EnvironmentCompleted = Handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                     IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                     HRESULT, ICoreWebView2Environment*>;
using ControllerCompleted = Handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                    IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                    HRESULT, ICoreWebView2Controller*>;
using ScriptAdded =
    Handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
            IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT, LPCWSTR>;
using MessageReceived = Handler<ICoreWebView2WebMessageReceivedEventHandler,
                                IID_ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
                                ICoreWebView2WebMessageReceivedEventArgs*>;
using ContentLoading =
    Handler<ICoreWebView2ContentLoadingEventHandler, IID_ICoreWebView2ContentLoadingEventHandler,
            ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*>;
using NavigationCompleted = Handler<ICoreWebView2NavigationCompletedEventHandler,
                                    IID_ICoreWebView2NavigationCompletedEventHandler,
                                    ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*>;
using AcceleratorPressed =
    Handler<ICoreWebView2AcceleratorKeyPressedEventHandler,
            IID_ICoreWebView2AcceleratorKeyPressedEventHandler, ICoreWebView2Controller*,
            ICoreWebView2AcceleratorKeyPressedEventArgs*>;

// Strings the engine hands out are freed with CoTaskMemFree.
struct TaskMemory {
    // CoTaskMemFree accepts null, so an out parameter that the engine never filled needs no
    // special case.
    LPWSTR text = nullptr;
    ~TaskMemory() { CoTaskMemFree(text); }
};

// Hands the page API's calls to the host and its answers back, in the top-level document only.
constexpr char kRelayScript[] = R"js((function () {
    'use strict';
    if (window.top !== window || !window.chrome || !window.chrome.webview) {
        return;
    }
    var webview = window.chrome.webview;
    window.addEventListener('varnelo-desktop-call', function (event) {
        if (typeof event.detail !== 'string' || event.detail.indexOf(':') <= 0) {
            return;
        }
        event.preventDefault();
        webview.postMessage(event.detail);
    }, true);
    webview.addEventListener('message', function (event) {
        if (typeof event.data === 'string') {
            window.dispatchEvent(new CustomEvent('varnelo-desktop-answer', {detail: event.data}));
        }
    });
})();
)js";

// Document-creation scripts run in every frame; the shell's are for top-level documents.
std::string top_level_only(std::string_view script) {
    // Wraps the script in a top-level guard: "foo();" becomes "if (window.top === window)
    // {\nfoo();\n}\n". The newline before the closing brace keeps a trailing line comment in the
    // script from swallowing the brace.
    return "if (window.top === window) {\n" + std::string(script) + "\n}\n";
}

// Returns an empty string when the known-folder lookup fails, which start passes on as a null
// user-data folder so the engine picks its own. A profile name that cannot be converted falls back
// to a fixed folder name.
std::wstring profile_folder(const std::string& profile_name) {
    PWSTR raw = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &raw))) {
        folder = raw;
        folder += L"\\" + to_wide(profile_name).value_or(L"Varnelo");
    }
    // The folder path is freed whether or not the lookup succeeded.
    CoTaskMemFree(raw);
    return folder;
}

// For a clicked link, lparam is the href of the <a> element, which is opened with the shell's
// default handler. Returning S_OK for every notification leaves the dialog's default behaviour in
// place.
HRESULT CALLBACK on_dialog_event(HWND, UINT notification, WPARAM, LPARAM lparam, LONG_PTR) {
    if (notification == TDN_HYPERLINK_CLICKED) {
        ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(lparam), nullptr, nullptr,
                      SW_SHOWNORMAL);
    }
    return S_OK;
}

// The task dialog a user sees when the WebView2 runtime is missing.
void show_missing_runtime_dialog(HWND owner) {
    // Zero-initialised, so every option not set below is off. TDF_ENABLE_HYPERLINKS makes the <a>
    // in the content clickable and routes clicks to on_dialog_event; the cancellation flag lets
    // Esc and the close button dismiss the dialog.
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = L"Error";
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent =
        L"Could not find the WebView2 Runtime. Please install it from "
        L"<a href=\"https://developer.microsoft.com/microsoft-edge/webview2/\">Microsoft's "
        L"download page</a> and start the program again.\n\nThe runtime may be installed for "
        L"another user account only.";
    config.pfCallback = &on_dialog_event;
    // Modal: this blocks until the user dismisses the dialog, and which button was pressed is not
    // asked for.
    TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

// Must be owned by a shared_ptr, because start and every handler call shared_from_this. Setup is
// asynchronous (start, then the environment callback, then create_controller, then configure, then
// script registration, then navigate), so until configure runs, controller_ and view_ are null and
// set_bounds and set_visible only record their values.
class WebView2 final : public WebView, public std::enable_shared_from_this<WebView2> {
  public:
    WebView2(HWND parent, const WindowSpec& definition, const WebViewSetup& setup,
             WebViewEvents events)
        : parent_(parent), definition_(definition), setup_(setup), events_(std::move(events)) {}

    // Returns success as soon as the environment request is accepted. A failure reported later in
    // the callback, or a view destroyed before it arrives, simply leaves the view without a
    // controller.
    Status start() {
        const std::wstring folder = profile_folder(setup_.profile_name);
        std::weak_ptr<WebView2> weak = shared_from_this();
        auto handler = EnvironmentCompleted::make(
            [weak](HRESULT result, ICoreWebView2Environment* environment) -> HRESULT {
                if (auto self = weak.lock(); self && SUCCEEDED(result) && environment) {
                    self->create_controller(environment);
                }
                return S_OK;
            });
        // The null first argument selects the installed runtime rather than a fixed browser
        // folder.
        const HRESULT hr = CreateCoreWebView2EnvironmentWithOptions(
            nullptr, folder.empty() ? nullptr : folder.c_str(), nullptr, handler.get());
        if (FAILED(hr)) {
            return Error{"cannot start the WebView2 environment (HRESULT " +
                         std::to_string(static_cast<unsigned long>(hr)) + ")"};
        }
        return success();
    }

    // Closing the controller ends this view's browser content; the handlers still registered only
    // hold weak references, so they do nothing afterwards.
    ~WebView2() override {
        if (controller_) {
            controller_->Close();
        }
    }

    void set_bounds(const RECT& bounds) override {
        bounds_ = bounds;
        if (controller_) {
            controller_->put_Bounds(bounds);
        }
    }
    void focus() override {
        if (controller_) {
            controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
        }
    }
    void set_visible(bool visible) override {
        visible_ = visible;
        if (controller_) {
            controller_->put_IsVisible(visible ? TRUE : FALSE);
        }
    }
    // The script is converted before it is held, so invalid UTF-8 fails at once. ExecuteScript
    // gets no completion handler, so neither the script's result nor its errors come back.
    Status eval_script(std::string_view script) override {
        auto wide = to_wide(script);
        if (!wide) {
            return wide.error();
        }
        // Until the first document has loaded, a script would run in the initial blank
        // document and be lost with it: held until then.
        if (!first_document_loaded_) {
            held_scripts_.push_back(std::move(wide).value());
            return success();
        }
        // first_document_loaded_ only becomes true in the NavigationCompleted handler, which
        // configure registers after setting view_, so view_ is never null here.
        if (FAILED(view_->ExecuteScript(wide->c_str(), nullptr))) {
            return Error{"the web view refused the script"};
        }
        return success();
    }

  private:
    // The controller is created inside parent_, which must still exist when the callback arrives;
    // a failed creation leaves controller_ null, and every public method then does nothing.
    void create_controller(ICoreWebView2Environment* environment) {
        std::weak_ptr<WebView2> weak = shared_from_this();
        auto handler = ControllerCompleted::make(
            [weak](HRESULT result, ICoreWebView2Controller* controller) -> HRESULT {
                if (auto self = weak.lock(); self && SUCCEEDED(result) && controller) {
                    self->configure(controller);
                }
                return S_OK;
            });
        environment->CreateCoreWebView2Controller(parent_, handler.get());
    }

    // The engine only lends the controller for the length of the callback, so an explicit AddRef
    // gives controller_ its own reference. The bounds and visibility recorded before the
    // controller existed are applied first, and events are subscribed before any navigation so the
    // first NavigationCompleted is not missed.
    void configure(ICoreWebView2Controller* controller) {
        controller->AddRef();
        *controller_.put() = controller;
        controller_->get_CoreWebView2(view_.put());
        controller_->put_Bounds(bounds_);
        controller_->put_IsVisible(visible_ ? TRUE : FALSE);

        ComPtr<ICoreWebView2Settings> settings;
        view_->get_Settings(settings.put());
        settings->put_AreDevToolsEnabled(FALSE);
        settings->put_IsZoomControlEnabled(FALSE);
        settings->put_IsStatusBarEnabled(FALSE);
        ComPtr<ICoreWebView2Settings2> settings2;
        // Settings2 is only queried when a user agent is given; a runtime without that interface
        // keeps its default agent.
        if (definition_.user_agent &&
            SUCCEEDED(settings->QueryInterface(IID_ICoreWebView2Settings2,
                                               reinterpret_cast<void**>(settings2.put())))) {
            settings2->put_UserAgent(to_wide(*definition_.user_agent).value_or(L"").c_str());
        }
        ComPtr<ICoreWebView2Controller4> controller4;
        if (SUCCEEDED(controller_->QueryInterface(IID_ICoreWebView2Controller4,
                                                  reinterpret_cast<void**>(controller4.put())))) {
            // Files dropped on the window are the shell's, never the page's HTML drop.
            controller4->put_AllowExternalDrop(definition_.drag_drop_enabled ? FALSE : TRUE);
        }
        subscribe();

        // The relay comes first, then each setup script behind the top-level guard; a script that
        // cannot be converted is registered as an empty string. For example, two document scripts
        // give three registrations, and navigation waits for the third completion.
        std::vector<std::wstring> scripts{to_wide(kRelayScript).value_or(L"")};
        for (const std::string& script : setup_.document_scripts) {
            scripts.push_back(to_wide(top_level_only(script)).value_or(L""));
        }
        // Navigate once every script is registered, so the first document already has them.
        pending_scripts_ = scripts.size();
        // Each completion decrements the counter whatever its HRESULT says, so a failed
        // registration does not hold navigation back; navigate runs when the last completion
        // arrives.
        std::weak_ptr<WebView2> weak = shared_from_this();
        for (const std::wstring& script : scripts) {
            view_->AddScriptToExecuteOnDocumentCreated(
                script.c_str(), ScriptAdded::make([weak](HRESULT, LPCWSTR) -> HRESULT {
                                    if (auto self = weak.lock();
                                        self && --self->pending_scripts_ == 0) {
                                        self->navigate();
                                    }
                                    return S_OK;
                                }).get());
        }
    }

    // An address that cannot be converted to UTF-16 loads about:blank instead.
    void navigate() {
        view_->Navigate(to_wide(definition_.url.text).value_or(L"about:blank").c_str());
    }

    // All three handlers capture only a weak reference, so events that arrive after this object is
    // gone are ignored.
    void subscribe() {
        std::weak_ptr<WebView2> weak = shared_from_this();
        EventRegistrationToken token{};
        view_->add_WebMessageReceived(
            MessageReceived::make([weak](
                                      ICoreWebView2*,
                                      ICoreWebView2WebMessageReceivedEventArgs* args) -> HRESULT {
                if (auto self = weak.lock()) {
                    self->page_message(args);
                }
                return S_OK;
            }).get(),
            &token);
        view_->add_NavigationCompleted(
            NavigationCompleted::make([weak](
                                          ICoreWebView2*,
                                          ICoreWebView2NavigationCompletedEventArgs*) -> HRESULT {
                // Only the first completion releases the held scripts, in the order eval_script
                // received them. The event arguments are not checked, so a failed first navigation
                // releases them too.
                if (auto self = weak.lock(); self && !self->first_document_loaded_) {
                    self->first_document_loaded_ = true;
                    for (const std::wstring& script : self->held_scripts_) {
                        self->view_->ExecuteScript(script.c_str(), nullptr);
                    }
                    self->held_scripts_.clear();
                }
                return S_OK;
            }).get(),
            &token);
        controller_->add_AcceleratorKeyPressed(
            AcceleratorPressed::make([weak](ICoreWebView2Controller*,
                                            ICoreWebView2AcceleratorKeyPressedEventArgs* args)
                                         -> HRESULT {
                if (auto self = weak.lock()) {
                    self->accelerator_key(args);
                }
                return S_OK;
            }).get(),
            &token);
    }

    // The relay posts "<id>:<body>": "7:{"a":1}" gives id "7" and body {"a":1}. The reply goes
    // back as "7:v<payload>" or "7:e<payload>", and the relay dispatches it as
    // varnelo-desktop-answer. A message with no colon, or with one at the start, is dropped, just
    // as the relay's own indexOf check drops it.
    void page_message(ICoreWebView2WebMessageReceivedEventArgs* args) {
        TaskMemory source;
        TaskMemory text;
        if (FAILED(args->get_Source(&source.text)) ||
            FAILED(args->TryGetWebMessageAsString(&text.text)) || !text.text) {
            return;  // not a call of the relay: it only ever posts strings
        }
        auto detail = to_utf8(text.text);
        if (!detail) {
            return;
        }
        const auto colon = detail->find(':');
        if (colon == std::string::npos || colon == 0) {
            return;
        }
        const std::string id = detail->substr(0, colon);
        PageMessage message;
        // A Source that fails conversion or parsing leaves caller.document at its default rather
        // than dropping the message.
        if (auto address = to_utf8(source.text ? source.text : L"")) {
            if (auto url = Url::parse(*address)) {
                message.caller.document = std::move(url).value();
            }
        }
        message.body = detail->substr(colon + 1);
        std::weak_ptr<WebView2> weak = shared_from_this();
        // The id is captured by value and the view only weakly, so an answer given after the view
        // is destroyed is dropped.
        message.reply = Reply([weak, id](bool ok, const std::string& payload) {
            auto self = weak.lock();
            if (!self || !self->view_) {
                return;
            }
            const std::string answer = id + (ok ? ":v" : ":e") + payload;
            self->view_->PostWebMessageAsString(to_wide(answer).value_or(L"").c_str());
        });
        if (events_.page_message) {
            events_.page_message(std::move(message));
        }
    }

    // Only key-down and system key-down become a MSG. It is addressed to parent_, so the window's
    // accelerator table sees the same message the message loop would give it; key-up and character
    // events reach the page untouched. put_Handled keeps a key that was taken as an accelerator
    // from the page.
    void accelerator_key(ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
        COREWEBVIEW2_KEY_EVENT_KIND kind{};
        UINT key = 0;
        INT lparam = 0;
        args->get_KeyEventKind(&kind);
        args->get_VirtualKey(&key);
        args->get_KeyEventLParam(&lparam);
        if (kind != COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN &&
            kind != COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN) {
            return;
        }
        MSG message{};
        message.hwnd = parent_;
        message.message = kind == COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN ? WM_KEYDOWN : WM_SYSKEYDOWN;
        message.wParam = key;
        message.lParam = lparam;
        if (events_.accelerator_key && events_.accelerator_key(message)) {
            args->put_Handled(TRUE);
        }
    }

    // The definition and setup are copies, because configure reads them in a later callback, long
    // after create_web_view's arguments may be gone.
    HWND parent_;
    WindowSpec definition_;
    WebViewSetup setup_;
    WebViewEvents events_;
    ComPtr<ICoreWebView2Controller> controller_;
    ComPtr<ICoreWebView2> view_;
    RECT bounds_{};
    bool visible_ = false;
    // Counts the document-script registrations that have not completed yet; navigate runs when it
    // reaches zero.
    std::size_t pending_scripts_ = 0;
    bool first_document_loaded_ = false;
    std::vector<std::wstring> held_scripts_;
};

// The owner the window holds; the engine's callbacks hold only weak references.
class OwnedWebView final : public WebView {
  public:
    // Holds the only strong reference. Destroying it runs the WebView2 destructor, and any engine
    // callback still pending then finds its weak reference expired.
    explicit OwnedWebView(std::shared_ptr<WebView2> view) : view_(std::move(view)) {}
    void set_bounds(const RECT& bounds) override { view_->set_bounds(bounds); }
    void focus() override { view_->focus(); }
    Status eval_script(std::string_view script) override { return view_->eval_script(script); }
    void set_visible(bool visible) override { view_->set_visible(visible); }

  private:
    std::shared_ptr<WebView2> view_;
};

}  // namespace

bool web_view_available() {
    return true;
}

Result<std::unique_ptr<WebView>> create_web_view(HWND parent, const WindowSpec& definition,
                                                 const WebViewSetup& setup, WebViewEvents events) {
    // The runtime check runs before anything is created; if the runtime is missing, the user sees
    // the modal dialog owned by parent, and the caller gets an error.
    TaskMemory version;
    if (FAILED(GetAvailableCoreWebView2BrowserVersionString(nullptr, &version.text)) ||
        !version.text) {
        show_missing_runtime_dialog(parent);
        return Error{"the WebView2 Runtime is not installed"};
    }
    auto view = std::make_shared<WebView2>(parent, definition, setup, std::move(events));
    if (auto started = view->start(); !started) {
        return started.error();
    }
    // The initial bounds are the parent's whole client area; the window can narrow them later
    // through set_bounds.
    RECT client{};
    GetClientRect(parent, &client);
    view->set_bounds(client);
    return std::unique_ptr<WebView>(std::make_unique<OwnedWebView>(std::move(view)));
}

}  // namespace shell::win32
