/*
 * Exposes the event hub to pages as the "event" service, with the operations listen, unlisten,
 * emit and emit_to. Every handled call first checks the event name, then either adds or drops a
 * listener under the caller's web view label, or answers and hands the payload to the hub for
 * delivery. Any other operation returns false, so the caller of handle reports it as not found.
 */
#include "core/builtin_services.hpp"
#include "core/service_args.hpp"
#include "shell/app.hpp"

namespace shell {
namespace {

class EventService final : public PageService {
  public:
    explicit EventService(EventHub& events) : events_(events) {}

    std::string_view name() const override { return "event"; }

    bool handle(ShellApp& app, ServiceCall& call) override {
        const std::string& op = call.operation;
        if (op != "listen" && op != "unlisten" && op != "emit" && op != "emit_to") {
            return false;
        }
        // Full name such as "event.listen", used as the prefix of every error text below.
        const std::string full = "event." + op;
        auto event = text_argument(call.args, full, "event");
        if (!event || !is_valid_event_name(*event)) {
            call.reply.reject(full +
                              ": argument 'event' must be an event name (letters, digits, "
                              "'-', '/', ':', '_')");
            return true;
        }
        if (op == "listen") {
            // The resolved value is the new listener id, which the page later sends back to
            // unlisten.
            call.reply.resolve(events_.listen(call.caller.webview_label, *event));
            return true;
        }
        if (op == "unlisten") {
            // A missing key is treated as a missing id and rejected below.
            const nlohmann::json* id = call.args.contains("id") ? &call.args["id"] : nullptr;
            if (!id || !id->is_number_integer()) {
                call.reply.reject(full + ": argument 'id' must be an integer");
                return true;
            }
            // Unknown listeners are already gone: nothing to refuse.
            events_.unlisten(call.caller.webview_label, *event, id->get<long long>());
            call.reply.resolve(nullptr);
            return true;
        }
        // value() needs an object; text_argument has already found 'event' in args, so args is one
        // here. An absent payload reads as null.
        const nlohmann::json payload = call.args.value("payload", nlohmann::json(nullptr));
        std::optional<std::string> target;
        if (op == "emit_to") {
            auto label = text_argument(call.args, full, "target");
            if (!label) {
                // The error text already names "event.emit_to" and the argument 'target'.
                call.reply.reject(label.error().message);
                return true;
            }
            target = *label;
        }
        // Answer first: delivery evaluates scripts in pages, possibly the caller's own.
        call.reply.resolve(nullptr);
        events_.emit(app, *event, payload, target);
        return true;
    }

  private:
    EventHub& events_;
};

}  // namespace

std::unique_ptr<PageService> make_event_service(EventHub& events) {
    return std::make_unique<EventService>(events);
}

}  // namespace shell
