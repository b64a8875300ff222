#pragma once
// The web view inside a Win32 window: WebView2 where the build has its SDK, otherwise an
// empty child window (such a build serves the tests of the rest of the backend only).

#include <windows.h>

#include <functional>
#include <memory>
#include <string_view>

#include "shell/backend.hpp"
#include "shell/ipc.hpp"
#include "shell/result.hpp"

namespace shell::win32 {

struct WebViewEvents {
    // A page call; the caller is taken from the engine.
    std::function<void(PageMessage)> page_message;
    // A key pressed while the page has the focus; true when the window took it as an
    // accelerator (the page then never sees it).
    std::function<bool(const MSG&)> accelerator_key;
};

class WebView {
  public:
    virtual ~WebView() = default;
    // Fills this rectangle of the parent's client area.
    virtual void set_bounds(const RECT& bounds) = 0;
    virtual void focus() = 0;
    // Hands a script to the engine for the current document; no result.
    virtual Status eval_script(std::string_view script) = 0;
    // The parent window was shown or hidden.
    virtual void set_visible(bool visible) = 0;
};

// True when this build embeds WebView2.
bool web_view_available();

Result<std::unique_ptr<WebView>> create_web_view(HWND parent, const WindowSpec& definition,
                                                 const WebViewSetup& setup, WebViewEvents events);

}  // namespace shell::win32
