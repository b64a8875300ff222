#pragma once
// A window with its web view, as the application sees it. Backends implement it; the
// application only ever holds a window for the duration of one handler call.

#include <string>
#include <string_view>

#include "shell/result.hpp"
#include "shell/tray.hpp"

namespace shell {

struct Size {
    double width = 0, height = 0;
};

class Window {
  public:
    virtual ~Window() = default;

    virtual const std::string& label() const = 0;

    virtual Status show() = 0;
    virtual Status hide() = 0;
    virtual Status unminimize() = 0;
    virtual Status set_focus() = 0;
    virtual Result<bool> is_fullscreen() = 0;
    virtual Status set_fullscreen(bool fullscreen) = 0;
    // Destroys the window and its web view, as its close box does.
    virtual Status close() = 0;
    // Hands a script to the web view for evaluation in its current document; no result.
    virtual Status eval_script(std::string_view script) = 0;

    virtual Result<std::string> title() { return unsupported("title"); }
    virtual Status set_title(std::string_view) { return unsupported("set_title"); }
    virtual Status minimize() { return unsupported("minimize"); }
    virtual Status maximize() { return unsupported("maximize"); }
    virtual Status unmaximize() { return unsupported("unmaximize"); }
    virtual Result<bool> is_maximized() { return unsupported("is_maximized"); }
    virtual Result<bool> is_minimized() { return unsupported("is_minimized"); }
    virtual Result<bool> is_visible() { return unsupported("is_visible"); }
    virtual Result<bool> is_focused() { return unsupported("is_focused"); }
    virtual Result<double> scale_factor() { return unsupported("scale_factor"); }
    virtual Result<Size> inner_size() { return unsupported("inner_size"); }
    virtual Result<Size> outer_size() { return unsupported("outer_size"); }
    virtual Result<Point> inner_position() { return unsupported("inner_position"); }
    virtual Result<Point> outer_position() { return unsupported("outer_position"); }

  protected:
    static Error unsupported(std::string_view what) {
        return Error{"window operation " + std::string(what) + " is not supported here"};
    }
};

}  // namespace shell
