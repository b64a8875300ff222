#pragma once
// The three listening origins of the demo service, on the loopback interface only:
// the service itself over HTTPS, a foreign site over HTTPS, and the service over plain HTTP.

#include <libsoup/soup.h>

#include <array>
#include <memory>

#include "gobject_ptr.hpp"
#include "options.hpp"
#include "request_log.hpp"
#include "routes.hpp"
#include "shell/result.hpp"

namespace demo {

class DemoServer {
  public:
    // Listens on every port of the options; the log must outlive the server.
    static shell::Result<std::unique_ptr<DemoServer>> start(const Options& options,
                                                            RequestLog& log);
    ~DemoServer();

    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // What a libsoup handler needs to answer for one origin.
    struct Site {
        Origin origin;
        const SiteConfig* config;
        RequestLog* log;
    };

    // Only start() creates a server.
    struct Key {};
    DemoServer(Key, SiteConfig config, RequestLog& log);

  private:
    SiteConfig config_;
    std::array<Site, 3> sites_;
    std::array<GObjectPtr<SoupServer>, 3> servers_;
};

}  // namespace demo
