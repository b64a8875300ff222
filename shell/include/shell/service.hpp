#pragma once
// A page-side service: a named set of operations the page reaches over the IPC bridge, plus
// the scripts it puts into every top-level document.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/ipc.hpp"

namespace shell {

class ShellApp;

struct ServiceCall {
    std::string operation;  // without the service prefix
    nlohmann::json args;
    Caller caller;
    Reply reply;
};

class PageService {
  public:
    virtual ~PageService() = default;

    virtual std::string_view name() const = 0;
    // Injected at document start into every top-level document; empty for none.
    virtual std::string_view document_script() const { return {}; }
    // This service's section of the page-global API object; empty for none.
    virtual std::string_view api_section_script() const { return {}; }
    // Answers the call (now or later) and returns true, or returns false without touching the
    // call when the operation is not implemented on this platform.
    virtual bool handle(ShellApp& app, ServiceCall& call) = 0;
};

}  // namespace shell
