// The "shell" page service on Windows: an address that passes the check goes to the system's
// default handler with ShellExecuteExW, as the file to open, never as part of a command line.

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>

#include "core/service_args.hpp"
#include "services/shell_access_scripts.hpp"
#include "shell/services.hpp"
#include "win32/wide_text.hpp"

namespace shell {
namespace {

constexpr std::size_t kMaxAddressBytes = 64 * 1024;

Status open_with_default_handler(const std::string& address) {
    auto wide = win32::to_wide(address);
    if (!wide) {
        return wide.error();
    }
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No error dialogs of the system's: the page learns of a failure from its promise.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = wide->c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) {
        return Error{"no program opens this address (error " + std::to_string(GetLastError()) +
                     ")"};
    }
    return success();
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
        if (auto opened = open_with_default_handler(*address); !opened) {
            call.reply.reject("shell.open: " + opened.error().message);
            return true;
        }
        call.reply.resolve(nullptr);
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
