// The "shell" page service: opens web, mail and telephone addresses with the desktop's
// default handler. Nothing here runs, feeds or stops programs of the page's choosing.

#include <gio/gio.h>

#include <memory>
#include <string>

#include "core/service_args.hpp"
#include "glib/gobject_ptr.hpp"
#include "services/shell_access_scripts.hpp"
#include "shell/services.hpp"

namespace shell {
namespace {

constexpr std::size_t kMaxAddressBytes = 64 * 1024;

struct PendingLaunch {
    Reply reply;
};

void on_launched(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingLaunch> pending(static_cast<PendingLaunch*>(data));
    GError* raw_error = nullptr;
    const gboolean ok = g_app_info_launch_default_for_uri_finish(result, &raw_error);
    glib::GErrorPtr error(raw_error);
    try {
        if (ok) {
            pending->reply.resolve(nullptr);
        } else {
            pending->reply.reject("shell.open: " + glib::error_text(error.get()));
        }
    } catch (...) {
        // The reply settles when `pending` goes.
    }
}

class ShellAccessService final : public PageService {
  public:
    std::string_view name() const override { return "shell"; }
    std::string_view document_script() const override { return shell_access_scripts::kLinkScript; }
    std::string_view api_section_script() const override {
        return shell_access_scripts::kApiSection;
    }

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
        auto pending = std::make_unique<PendingLaunch>(PendingLaunch{std::move(call.reply)});
        g_app_info_launch_default_for_uri_async(address->c_str(), nullptr, nullptr, &on_launched,
                                                pending.release());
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
