/*
 * Writes each request as one JSON line to a file opened for appending or to standard output.
 * Absent headers are written as null, the body is cut to kMaxLoggedBody bytes, and each line
 * carries a wall-clock time.
 */
#include "request_log.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

namespace demo {
namespace {

// Bodies are logged for the pages' reports; anything larger is cut, not refused.
constexpr std::size_t kMaxLoggedBody = 64 * 1024;

// Null marks a header that was not sent, which keeps it distinct from one sent empty.
nlohmann::json optional_text(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

double seconds_since_epoch() {
    using namespace std::chrono;
    // Seconds since the epoch as a double, so the order of requests within one second stays
    // visible.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

const char* origin_name(Origin origin) {
    switch (origin) {
        case Origin::service:
            return "service";
        case Origin::foreign:
            return "foreign";
        case Origin::http:
            return "http";
    }
    // Reached only for a value outside the enum's three cases.
    return "unknown";
}

void RequestLog::FileCloser::operator()(std::FILE* file) const {
    // Standard output belongs to the process and is left open when a log on it is destroyed.
    if (file != stdout) {
        std::fclose(file);
    }
}

RequestLog::RequestLog(std::unique_ptr<std::FILE, FileCloser> file) : file_(std::move(file)) {}

shell::Result<RequestLog> RequestLog::open(const std::string& path) {
    if (path.empty()) {
        return RequestLog(std::unique_ptr<std::FILE, FileCloser>(stdout));
    }
    // Append mode keeps the lines written by earlier runs.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        return shell::error("cannot open log " + path + ": " + std::strerror(errno));
    }
    return RequestLog(std::unique_ptr<std::FILE, FileCloser>(file));
}

void RequestLog::write(const LoggedRequest& request) {
    // A cut at 65536 bytes can split a multi-byte character; the replace handler below turns the
    // broken bytes into a replacement character instead of throwing.
    const std::string body = request.body.substr(0, kMaxLoggedBody);
    const nlohmann::json entry = {
        {"origin", origin_name(request.origin)},
        {"method", request.method},
        {"path", request.path},
        {"query", request.query},
        {"user_agent", optional_text(request.user_agent)},
        {"cookies", optional_text(request.cookies)},
        {"body", body},
        {"time", seconds_since_epoch()},
    };
    // Invalid UTF-8 from a client is replaced rather than thrown on.
    const std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(line.c_str(), file_.get());
    std::fputc('\n', file_.get());
    std::fflush(file_.get());
}

}  // namespace demo
