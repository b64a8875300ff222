#pragma once
// Carries page calls to the application's command table and to the page-side services.

#include <memory>
#include <vector>

#include "shell/app.hpp"
#include "shell/ipc.hpp"
#include "shell/service.hpp"

namespace shell {

class IpcBridge {
  public:
    IpcBridge(ShellApp& app, std::vector<std::unique_ptr<PageService>>& services,
              CommandTable commands);

    // Answers every message, now or later, exactly once.
    void dispatch(PageMessage message);

  private:
    ShellApp& app_;
    std::vector<std::unique_ptr<PageService>>& services_;
    CommandTable commands_;
};

}  // namespace shell
