/*
 * Answers the page's "app" operations: metadata read from the app's context, the bundle kind from
 * an optional reader, the shell's version, and listener registration. Listeners live in the shared
 * EventHub under the event name prefixed with "app:", owned by the calling web view's label.
 * Operations it does not know return false.
 */
#include "core/builtin_services.hpp"
#include "core/service_args.hpp"
#include "shell/app.hpp"

namespace shell {
namespace {

class AppService final : public PageService {
  public:
    AppService(EventHub& events, BundleTypeReader bundle_type)
        : events_(events), bundle_type_(std::move(bundle_type)) {}

    std::string_view name() const override { return "app"; }

    bool handle(ShellApp& app, ServiceCall& call) override {
        const AppContext& context = app.context();
        const std::string& op = call.operation;
        if (op == "name") {
            call.reply.resolve(context.info.name);
        } else if (op == "version") {
            call.reply.resolve(context.info.version.to_string());
        } else if (op == "identifier") {
            call.reply.resolve(context.config.identifier);
        } else if (op == "shell_version") {
            call.reply.resolve(kShellVersion);
        } else if (op == "bundle_type") {
            // Null goes to the page both when no reader was given and when the reader finds no
            // kind.
            std::optional<std::string> kind = bundle_type_ ? bundle_type_() : std::nullopt;
            call.reply.resolve(kind ? nlohmann::json(*kind) : nlohmann::json(nullptr));
        } else if (op == "register_listener") {
            auto event = text_argument(call.args, "app.register_listener", "event");
            // The name must pass is_valid_event_name before the "app:" prefix is added, so the
            // prefix itself cannot be forged through a name that has bad characters.
            if (!event || !is_valid_event_name(*event)) {
                call.reply.reject("app.register_listener: argument 'event' must be an event name");
                return true;
            }
            // The page receives the new listener id, which it must pass back together with the
            // same event name in order to remove the listener.
            call.reply.resolve(events_.listen(call.caller.webview_label, "app:" + *event));
        } else if (op == "remove_listener") {
            auto event = text_argument(call.args, "app.remove_listener", "event");
            // The id must be present and be an integer JSON number; a string or a fraction is
            // refused.
            const nlohmann::json* id =
                call.args.is_object() && call.args.contains("id") ? &call.args["id"] : nullptr;
            if (!event || !id || !id->is_number_integer()) {
                call.reply.reject(
                    "app.remove_listener: arguments 'event' (string) and 'id' (integer) are "
                    "required");
                return true;
            }
            // unlisten also compares the web view and the event, so one view cannot remove a
            // listener owned by another view.
            if (!events_.unlisten(call.caller.webview_label, "app:" + *event,
                                  id->get<long long>())) {
                call.reply.reject("app.remove_listener: no such listener");
                return true;
            }
            call.reply.resolve(nullptr);
        } else {
            return false;
        }
        return true;
    }

  private:
    EventHub& events_;
    BundleTypeReader bundle_type_;
};

}  // namespace

std::unique_ptr<PageService> make_app_service(EventHub& events, BundleTypeReader bundle_type) {
    return std::make_unique<AppService>(events, std::move(bundle_type));
}

}  // namespace shell
