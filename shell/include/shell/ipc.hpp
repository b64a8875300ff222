#pragma once
// What a page call carries into the shell and how its one answer goes back.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/url.hpp"

namespace shell {

// The single answer to a page call. Exactly one of resolve/reject takes effect; a Reply
// destroyed unanswered rejects the call, so every page promise settles.
class Reply {
  public:
    // ok: payload is a JSON text; !ok: payload is the error message.
    using Sink = std::function<void(bool ok, const std::string& payload)>;

    Reply() = default;
    explicit Reply(Sink sink) : sink_(std::move(sink)) {}
    Reply(Reply&& other) noexcept : sink_(std::exchange(other.sink_, nullptr)) {}
    Reply& operator=(Reply&& other) noexcept {
        if (this != &other) {
            abandon();
            sink_ = std::exchange(other.sink_, nullptr);
        }
        return *this;
    }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    ~Reply() { abandon(); }

    void resolve(const nlohmann::json& value);
    void reject(const std::string& message);
    bool pending() const { return static_cast<bool>(sink_); }

  private:
    void abandon();
    Sink sink_;
};

// Who is calling, as the engine reports it (never as the message claims).
struct Caller {
    std::string window_label;
    std::string webview_label;
    std::optional<Url> document;  // absent when the engine gave no parsable address
};

// A raw page message as a backend delivers it to the bridge.
struct PageMessage {
    Caller caller;
    std::string body;  // the message text as the page posted it
    Reply reply;
};

// An application command call as the bridge hands it to the command table.
struct CommandCall {
    std::string name;
    nlohmann::json args;
    Caller caller;
    Reply reply;
};

// Returns whether it handled the call; an unhandled call is rejected by the bridge with
// "Command <name> not found".
using CommandTable = std::function<bool(CommandCall&)>;

}  // namespace shell
