#pragma once
// One JSON object per request, one per line, flushed at once so that a test reading the
// file sees every request that has been answered.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "shell/result.hpp"

namespace demo {

enum class Origin { service, foreign, http };

const char* origin_name(Origin origin);

struct LoggedRequest {
    Origin origin = Origin::service;
    std::string method;
    std::string path;
    std::string query;
    std::optional<std::string> user_agent;
    std::optional<std::string> cookies;
    std::string body;
};

class RequestLog {
  public:
    // An empty path logs to standard output.
    static shell::Result<RequestLog> open(const std::string& path);

    void write(const LoggedRequest& request);

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const;
    };
    explicit RequestLog(std::unique_ptr<std::FILE, FileCloser> file);

    std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace demo
