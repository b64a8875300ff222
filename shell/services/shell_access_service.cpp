// The "shell" page service: opens web, mail and telephone addresses with the desktop's
// default handler. Nothing here runs, feeds or stops programs of the page's choosing.

#include <memory>
#include <string>

#include "core/service_args.hpp"
#include "services/desktop_delivery.hpp"
#include "services/shell_access_scripts.hpp"
#include "shell/services.hpp"

namespace shell {
namespace {

// 64 * 1024 = 65536 bytes; a longer address is rejected before address_may_be_opened sees it,
// since || stops at the size test.
constexpr std::size_t kMaxAddressBytes = 64 * 1024;

class ShellAccessService final : public PageService {
  public:
    std::string_view name() const override { return "shell"; }
    std::string_view document_script() const override { return shell_access_scripts::kLinkScript; }
    std::string_view api_section_script() const override {
        return shell_access_scripts::kApiSection;
    }

    // Claims only "open", and returns true for every open call, rejected ones included, because
    // the call has been answered. Argument errors from text_argument pass through with their own
    // message.
    bool handle(ShellApp&, ServiceCall& call) override {
        if (call.operation != "open") {
            return false;
        }
        auto address = text_argument(call.args, "shell.open", "address");
        if (!address) {
            call.reply.reject(address.error().message);
            return true;
        }
        if (address->size() > kMaxAddressBytes || !address_may_be_opened(*address)) {
            call.reply.reject("shell.open: the address is not one the shell opens");
            return true;
        }
        // The reply moves into shared ownership so it outlives call when opening completes after
        // handle returns; success resolves with null.
        auto reply = std::make_shared<Reply>(std::move(call.reply));
        services::open_with_default_handler(*address, [reply](Status opened) {
            if (opened) {
                reply->resolve(nullptr);
            } else {
                reply->reject("shell.open: " + opened.error().message);
            }
        });
        return true;
    }
};

}  // namespace

std::unique_ptr<PageService> make_shell_access_service() {
    return std::make_unique<ShellAccessService>();
}

std::string_view shell_access_api_section() {
    return shell_access_scripts::kApiSection;
}

}  // namespace shell
