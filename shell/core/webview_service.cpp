/*
 * Answers the page's "webview" service calls: it lists the web views of configured windows that
 * still exist, acknowledges a devtools toggle without acting on it, and reports the position and
 * size of the caller's own web view, read from its window. Every known operation settles the reply
 * and returns true, and any other operation returns false.
 */
#include "core/builtin_services.hpp"
#include "shell/app.hpp"

namespace shell {
namespace {

// Every window holds one web view with the window's label.
class WebviewService final : public PageService {
  public:
    std::string_view name() const override { return "webview"; }

    bool handle(ShellApp& app, ServiceCall& call) override {
        const std::string& op = call.operation;
        if (op == "get_all_webviews") {
            nlohmann::json views = nlohmann::json::array();
            // Only configured windows are listed, in configuration order, and only those
            // app.window still finds. Each is reported with its label as both the web view and the
            // window.
            for (const WindowSpec& definition : app.context().config.windows) {
                if (app.window(definition.label)) {
                    views.push_back({{"label", definition.label}, {"window", definition.label}});
                }
            }
            call.reply.resolve(views);
            return true;
        }
        if (op == "internal_toggle_devtools") {
            // Developer tools are never available in this shell; toggling changes nothing.
            call.reply.resolve(nullptr);
            return true;
        }
        if (op != "webview_position" && op != "webview_size") {
            return false;
        }
        // The web view is looked up as a window because the two share a label.
        Window* window = app.window(call.caller.webview_label);
        if (!window) {
            call.reply.reject("webview." + op + ": the web view '" + call.caller.webview_label +
                              "' does not exist");
            return true;
        }
        if (op == "webview_size") {
            auto size = window->inner_size();
            if (size) {
                call.reply.resolve({{"width", size->width}, {"height", size->height}});
            } else {
                call.reply.reject(size.error().message);
            }
        } else {
            // Position on the screen of the web view's top-left corner.
            auto position = window->inner_position();
            if (position) {
                call.reply.resolve({{"x", position->x}, {"y", position->y}});
            } else {
                call.reply.reject(position.error().message);
            }
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<PageService> make_webview_service() {
    return std::make_unique<WebviewService>();
}

}  // namespace shell
