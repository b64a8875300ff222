#include "core/access_check.hpp"

#include <string>

namespace shell {

OriginKind origin_kind(const std::optional<Url>& document, const std::optional<Url>& base) {
    if (!document || !base || !document->userinfo.empty()) {
        return OriginKind::Remote;
    }
    // An address without a host (about:, file:, data:) never shares the base's origin, even
    // against a base without a host: such documents can be made by any page.
    if (document->host.empty()) {
        return OriginKind::Remote;
    }
    return document->same_origin(*base) ? OriginKind::Own : OriginKind::Remote;
}

bool label_matches(std::string_view pattern, std::string_view label) {
    // Iterative wildcard match with single back-tracking point: linear for our patterns.
    std::size_t p = 0, l = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (l < label.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = l;
        } else if (p < pattern.size() && pattern[p] == label[l]) {
            ++p;
            ++l;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            l = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

namespace {

bool entry_matches(const AclEntry& entry, std::string_view window_label,
                   std::string_view webview_label, OriginKind origin) {
    // Remote address patterns are never granted by this shell; a remote document only
    // matches an entry that names no document kind at all, and there is none.
    if (origin != OriginKind::Own || !entry.local_documents) {
        return false;
    }
    for (const std::string& pattern : entry.window_patterns) {
        if (label_matches(pattern, window_label)) {
            return true;
        }
    }
    for (const std::string& pattern : entry.webview_patterns) {
        if (label_matches(pattern, webview_label)) {
            return true;
        }
    }
    return false;
}

bool any_matches(const std::vector<AclEntry>& entries, std::string_view window_label,
                 std::string_view webview_label, OriginKind origin) {
    for (const AclEntry& entry : entries) {
        if (entry_matches(entry, window_label, webview_label, origin)) {
            return true;
        }
    }
    return false;
}

}  // namespace

const AclEntry* check_access(const Acl& acl, std::string_view full_name,
                             std::string_view window_label, std::string_view webview_label,
                             OriginKind origin) {
    if (auto denied = acl.denied.find(full_name); denied != acl.denied.end()) {
        if (any_matches(denied->second, window_label, webview_label, origin)) {
            return nullptr;
        }
    }
    auto allowed = acl.allowed.find(full_name);
    if (allowed == acl.allowed.end()) {
        return nullptr;
    }
    for (const AclEntry& entry : allowed->second) {
        if (entry_matches(entry, window_label, webview_label, origin)) {
            return &entry;
        }
    }
    return nullptr;
}

std::string not_allowed_message(std::string_view full_name) {
    return "Command " + std::string(full_name) + " not allowed by ACL";
}

}  // namespace shell
