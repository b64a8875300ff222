/*
 * Answers the page's "window" service calls for the window the caller is shown in. Flags fixed by
 * that window's configured definition are answered from the configuration without touching the
 * native window. The list of live windows comes from the configuration filtered by app.window.
 * Every other operation goes to the live Window, and the answer overloads turn its Result or
 * Status into a resolved or rejected reply. Unknown operations return false, while a known
 * operation on a window that no longer exists is rejected.
 */
#include "core/builtin_services.hpp"
#include "core/service_args.hpp"
#include "shell/app.hpp"

namespace shell {
namespace {

// Linear search of the configured windows. It returns null for a label absent from the
// configuration, and then the fixed-flag operations find no match further down and handle returns
// false for them.
const WindowSpec* spec_of(const ShellApp& app, std::string_view label) {
    for (const WindowSpec& definition : app.context().config.windows) {
        if (definition.label == label) {
            return &definition;
        }
    }
    return nullptr;
}

// Generic case for values nlohmann::json converts directly. Size, Point and Status use the
// non-template overloads below, which overload resolution prefers on an exact match.
template <class T>
void answer(Reply& reply, const Result<T>& result) {
    if (result) {
        reply.resolve(*result);
    } else {
        reply.reject(result.error().message);
    }
}

void answer(Reply& reply, const Result<Size>& result) {
    if (result) {
        reply.resolve({{"width", result->width}, {"height", result->height}});
    } else {
        reply.reject(result.error().message);
    }
}

void answer(Reply& reply, const Result<Point>& result) {
    if (result) {
        reply.resolve({{"x", result->x}, {"y", result->y}});
    } else {
        reply.reject(result.error().message);
    }
}

// A successful Status carries no value, so the page receives null.
void answer(Reply& reply, const Status& status) {
    if (status) {
        reply.resolve(nullptr);
    } else {
        reply.reject(status.error().message);
    }
}

// Operations act on the window the calling page is shown in; the page cannot name another.
class WindowService final : public PageService {
  public:
    std::string_view name() const override { return "window"; }

    bool handle(ShellApp& app, ServiceCall& call) override {
        const std::string& op = call.operation;
        const std::string& label = call.caller.window_label;
        const WindowSpec* definition = spec_of(app, label);

        // Fixed by the window's definition: nothing the page may call changes them.
        if (definition) {
            if (op == "is_always_on_top") {
                return resolve(call, definition->always_on_top);
            } else if (op == "is_closable") {
                return resolve(call, definition->closable);
            } else if (op == "is_decorated") {
                return resolve(call, definition->decorations);
            } else if (op == "is_maximizable") {
                return resolve(call, definition->maximizable);
            } else if (op == "is_minimizable") {
                return resolve(call, definition->minimizable);
            } else if (op == "is_resizable") {
                return resolve(call, definition->resizable);
            } else if (op == "is_enabled") {
                // A configured window is always reported as enabled.
                return resolve(call, true);
            }
        }
        // Needs no live caller window, so it is answered before the caller's window is looked up.
        if (op == "get_all_windows") {
            nlohmann::json labels = nlohmann::json::array();
            for (const WindowSpec& each : app.context().config.windows) {
                if (app.window(each.label)) {
                    labels.push_back(each.label);
                }
            }
            return resolve(call, labels);
        }

        Window* window = app.window(label);
        if (!window) {
            // An unknown operation is passed on by returning false, but a known one is rejected so
            // the page still gets an answer.
            if (!is_window_operation(op)) {
                return false;
            }
            call.reply.reject("window." + op + ": the window '" + label + "' does not exist");
            return true;
        }
        if (op == "title") {
            answer(call.reply, window->title());
        } else if (op == "set_title") {
            auto title = text_argument(call.args, "window.set_title", "title");
            if (!title) {
                call.reply.reject(title.error().message);
            } else {
                answer(call.reply, window->set_title(*title));
            }
        } else if (op == "close") {
            // The page and its web view go with the window: answer while someone listens.
            call.reply.resolve(nullptr);
            (void)window->close();
        } else if (op == "maximize") {
            answer(call.reply, window->maximize());
        } else if (op == "minimize") {
            answer(call.reply, window->minimize());
        } else if (op == "internal_toggle_maximize") {
            // Toggles from the current state. A failed query is answered with its error; otherwise
            // maximized leads to unmaximize and not maximized leads to maximize.
            auto maximized = window->is_maximized();
            if (!maximized) {
                answer(call.reply, maximized);
            } else {
                answer(call.reply, *maximized ? window->unmaximize() : window->maximize());
            }
        } else if (op == "is_fullscreen") {
            answer(call.reply, window->is_fullscreen());
        } else if (op == "is_maximized") {
            answer(call.reply, window->is_maximized());
        } else if (op == "is_minimized") {
            answer(call.reply, window->is_minimized());
        } else if (op == "is_visible") {
            answer(call.reply, window->is_visible());
        } else if (op == "is_focused") {
            answer(call.reply, window->is_focused());
        } else if (op == "scale_factor") {
            answer(call.reply, window->scale_factor());
        } else if (op == "inner_size") {
            answer(call.reply, window->inner_size());
        } else if (op == "outer_size") {
            answer(call.reply, window->outer_size());
        } else if (op == "inner_position") {
            answer(call.reply, window->inner_position());
        } else if (op == "outer_position") {
            answer(call.reply, window->outer_position());
        } else {
            return false;
        }
        return true;
    }

  private:
    // Returns true so each fixed-flag branch can answer and leave in one statement.
    static bool resolve(ServiceCall& call, const nlohmann::json& value) {
        call.reply.resolve(value);
        return true;
    }

    static bool is_window_operation(std::string_view op) {
        // Must name every operation of the chain in handle. Otherwise a call for a missing window
        // returns false instead of being rejected.
        static constexpr std::string_view kOperations[] = {
            "title",          "set_title",    "close",
            "maximize",       "minimize",     "internal_toggle_maximize",
            "is_fullscreen",  "is_maximized", "is_minimized",
            "is_visible",     "is_focused",   "scale_factor",
            "inner_size",     "outer_size",   "inner_position",
            "outer_position",
        };
        for (std::string_view known : kOperations) {
            if (known == op) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

std::unique_ptr<PageService> make_window_service() {
    return std::make_unique<WindowService>();
}

}  // namespace shell
