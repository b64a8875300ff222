// The "notification" page service: the page's notifications become desktop notifications.
// Delivery is asynchronous, so a notification daemon that never answers costs the page a
// rejected promise and the window nothing.

#include <memory>
#include <string>

#include "services/desktop_delivery.hpp"
#include "services/notification_scripts.hpp"
#include "shell/app.hpp"
#include "shell/services.hpp"

namespace shell {
namespace {

// Builds the platform-patched script once and keeps it as a member, so document_script can hand
// out a view that stays valid while the service lives.
class NotificationService final : public PageService {
  public:
    NotificationService()
        : document_script_(
              notification_scripts::with_platform(notification_scripts::kNotificationScript)) {}

    std::string_view name() const override { return "notification"; }
    std::string_view document_script() const override { return document_script_; }
    std::string_view api_section_script() const override {
        return notification_scripts::kApiSection;
    }

    // Returns false only for an operation it does not know. Both permission queries answer with a
    // fixed grant, and notify replies later, after delivery.
    bool handle(ShellApp& app, ServiceCall& call) override {
        const std::string& op = call.operation;
        if (op == "request_permission") {
            call.reply.resolve("granted");
        } else if (op == "is_permission_granted") {
            call.reply.resolve(true);
        } else if (op == "notify") {
            notify(app, call);
        } else {
            return false;
        }
        return true;
    }

  private:
    // Rejects unless options is an object with a string title; body may be missing, null or a
    // string, and the first two both become an empty body. For example, {title: "Hi", body: null}
    // is sent with body "", while {title: "Hi", body: 3} is rejected.
    static void notify(ShellApp& app, ServiceCall& call) {
        // contains is checked first, so operator[] on the non-const args only reads an existing
        // key and never inserts one.
        const nlohmann::json* options = call.args.is_object() && call.args.contains("options")
                                            ? &call.args["options"]
                                            : nullptr;
        if (!options || !options->is_object()) {
            call.reply.reject("notification.notify: argument 'options' must be an object");
            return;
        }
        auto title = options->find("title");
        auto body = options->find("body");
        if (title == options->end() || !title->is_string()) {
            call.reply.reject("notification.notify: the notification needs a title (a string)");
            return;
        }
        if (body != options->end() && !body->is_null() && !body->is_string()) {
            call.reply.reject("notification.notify: the body must be a string");
            return;
        }
        services::DesktopNotification notification{
            .sender = app.context().info.name,
            .title = title->get<std::string>(),
            .body = body != options->end() && body->is_string() ? body->get<std::string>() : "",
        };
        // Delivery may finish after handle returns and call is gone, so the callback holds the
        // reply in shared ownership. It resolves with null, or rejects with the delivery error
        // prefixed by the operation name.
        auto reply = std::make_shared<Reply>(std::move(call.reply));
        services::show_desktop_notification(notification, [reply](Status shown) {
            if (shown) {
                reply->resolve(nullptr);
            } else {
                reply->reject("notification.notify: " + shown.error().message);
            }
        });
    }

    std::string document_script_;
};

}  // namespace

std::unique_ptr<PageService> make_notification_service() {
    return std::make_unique<NotificationService>();
}

// Returns the same text the service gives as api_section_script, reachable without building a
// service.
std::string_view notification_api_section() {
    return notification_scripts::kApiSection;
}

}  // namespace shell
