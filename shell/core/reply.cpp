/*
 * Answers a page call at most once. resolve, reject and abandon each take the sink out first, so
 * any later call on the same Reply does nothing.
 */
#include "shell/ipc.hpp"

namespace shell {

void Reply::resolve(const nlohmann::json& value) {
    if (!sink_) {
        return;
    }
    auto sink = std::exchange(sink_, nullptr);
    std::string text;
    try {
        // Strict mode throws on invalid UTF-8, which becomes a rejection instead of a broken
        // answer.
        text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception&) {
        sink(false, "the result cannot be serialised as JSON");
        return;
    }
    sink(true, text);
}

void Reply::reject(const std::string& message) {
    if (auto sink = std::exchange(sink_, nullptr)) {
        sink(false, message);
    }
}

void Reply::abandon() {
    if (auto sink = std::exchange(sink_, nullptr)) {
        sink(false, "the call was dropped without an answer");
    }
}

}  // namespace shell
