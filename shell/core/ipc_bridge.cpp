#include "core/ipc_bridge.hpp"

namespace shell {

IpcBridge::IpcBridge(ShellApp& app, std::vector<std::unique_ptr<PageService>>& services,
                     CommandTable commands)
    : app_(app), services_(services), commands_(std::move(commands)) {}

void IpcBridge::dispatch(PageMessage message) {
    message.reply.reject("the page bridge is not available");
}

}  // namespace shell
