#pragma once
// Carries page calls to the application's command table and to the page services: reads the
// message, decides whether the caller may make the call, and routes it. Every message is
// answered, now or later, exactly once.

#include <memory>
#include <string>
#include <vector>

#include "core/builtin_services.hpp"
#include "core/event_hub.hpp"
#include "core/page_call.hpp"
#include "shell/app.hpp"
#include "shell/ipc.hpp"
#include "shell/service.hpp"

namespace shell {

class IpcBridge {
  public:
    IpcBridge(ShellApp& app, std::vector<std::unique_ptr<PageService>>& services,
              CommandTable commands, BundleTypeReader bundle_type = {});

    void dispatch(PageMessage message);

    // Window events the pages may listen to (file drops, ...), as "<event>" of that window.
    void on_window_event(const std::string& label, const std::string& event,
                         const nlohmann::json& payload);
    // A web view shows a new document: the old document's listeners are gone.
    void on_document_committed(const std::string& webview_label);

  private:
    void dispatch_command(PageCall call, Caller caller, Reply reply);
    void dispatch_operation(const OperationName& name, PageCall call, Caller caller, Reply reply);
    PageService* find_service(std::string_view name) const;

    ShellApp& app_;
    std::vector<std::unique_ptr<PageService>>& services_;
    CommandTable commands_;
    EventHub events_;
    std::vector<std::unique_ptr<PageService>> builtins_;
};

}  // namespace shell
