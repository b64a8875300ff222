// Built when the WebView2 SDK is not available: the window's client area is an empty child.

#include "win32/web_view.hpp"

namespace shell::win32 {
namespace {

class EmptyWebView final : public WebView {
  public:
    explicit EmptyWebView(HWND child) : child_(child) {}
    // The child may already be gone, since destroying the parent destroys its children first;
    // IsWindow keeps DestroyWindow off a dead handle.
    ~EmptyWebView() override {
        if (IsWindow(child_)) {
            DestroyWindow(child_);
        }
    }

    void set_bounds(const RECT& bounds) override {
        MoveWindow(child_, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, TRUE);
    }
    // Gives focus to the parent window rather than the static child.
    void focus() override { SetFocus(GetParent(child_)); }
    // Every script request fails, so callers get an error rather than silence.
    Status eval_script(std::string_view) override {
        return Error{"this build has no web view to evaluate scripts in"};
    }
    void set_visible(bool) override {}

  private:
    HWND child_;
};

}  // namespace

bool web_view_available() {
    return false;
}

// Sizes the child to the parent's client area as it is at creation; later sizes come through
// set_bounds. The spec, setup and events are ignored.
Result<std::unique_ptr<WebView>> create_web_view(HWND parent, const WindowSpec&,
                                                 const WebViewSetup&, WebViewEvents) {
    RECT client{};
    GetClientRect(parent, &client);
    HWND child =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                        parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!child) {
        return Error{"cannot create the window's content area"};
    }
    return std::unique_ptr<WebView>(std::make_unique<EmptyWebView>(child));
}

}  // namespace shell::win32
