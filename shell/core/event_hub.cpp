/*
 * Keeps the page listeners in a map from id to the owning web view and the event name, with ids
 * taken from a counter. emit collects one delivery script per matching listener and then runs each
 * script in the window named after that listener's web view. forget removes every listener of a
 * view at once.
 */
#include "core/event_hub.hpp"

#include <algorithm>
#include <vector>

#include "shell/app.hpp"
#include "shell/page_api.hpp"

namespace shell {

bool is_valid_event_name(std::string_view name) {
    // A valid name is 1 to 128 characters from ASCII letters, digits and "-/:_", so "app:ready"
    // passes and an empty name or one with a space fails.
    return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '/' || c == ':' || c == '_';
    });
}

long long EventHub::listen(const std::string& webview, const std::string& event) {
    // Ids come from a counter that only grows, so a removed id is not handed out again.
    const long long id = next_id_++;
    listeners_[id] = Listener{webview, event};
    return id;
}

bool EventHub::unlisten(const std::string& webview, const std::string& event, long long id) {
    auto it = listeners_.find(id);
    // An unknown id, or an id owned by another view or filed under another event, leaves the map
    // unchanged and returns false.
    if (it == listeners_.end() || it->second.webview != webview || it->second.event != event) {
        return false;
    }
    listeners_.erase(it);
    return true;
}

void EventHub::forget(const std::string& webview) {
    std::erase_if(listeners_, [&](const auto& entry) { return entry.second.webview == webview; });
}

void EventHub::emit(ShellApp& app, const std::string& event, const nlohmann::json& payload,
                    const std::optional<std::string>& target) const {
    // Collected first: a delivered script may lead to calls that change the listeners.
    std::vector<std::pair<std::string, std::string>> deliveries;
    for (const auto& [id, listener] : listeners_) {
        // With a target, only listeners of that web view receive the event; without one, every
        // listener of the event does.
        if (listener.event == event && (!target || listener.webview == *target)) {
            deliveries.emplace_back(listener.webview, event_delivery_script(id, event, payload));
        }
    }
    for (const auto& [webview, script] : deliveries) {
        // One web view per window, with the window's label.
        if (Window* window = app.window(webview)) {
            (void)window->eval_script(script);
        }
    }
}

}  // namespace shell
