#pragma once
// Page listeners of shell events, per web view, and the delivery of events to them.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace shell {

class ShellApp;

// Event names: letters, digits and "-", "/", ":", "_"; at most 128 bytes.
bool is_valid_event_name(std::string_view name);

class EventHub {
  public:
    long long listen(const std::string& webview, const std::string& event);
    // False when no such listener of that web view exists.
    bool unlisten(const std::string& webview, const std::string& event, long long id);
    // A new document replaces the old one, and its listeners with it.
    void forget(const std::string& webview);
    // Hands the event to every matching listener, in the web view `target` only when given.
    void emit(ShellApp& app, const std::string& event, const nlohmann::json& payload,
              const std::optional<std::string>& target = std::nullopt) const;
    std::size_t size() const { return listeners_.size(); }

  private:
    struct Listener {
        std::string webview;
        std::string event;
    };
    std::map<long long, Listener> listeners_;
    long long next_id_ = 1;
};

}  // namespace shell
