#include "downloads/command_table.hpp"

#include <string_view>

#include "downloads/open_folder.hpp"

namespace varnelo {
namespace {

constexpr std::string_view kOpenDownloadsFolder = "open_downloads_folder";

}  // namespace

bool dispatch_command(shell::CommandCall& call) {
    if (call.name != kOpenDownloadsFolder) {
        return false;
    }
    // The arguments are never read, and the page learns nothing of how the launch went.
    downloads::open_downloads_folder();
    call.reply.resolve(nullptr);
    return true;
}

}  // namespace varnelo
