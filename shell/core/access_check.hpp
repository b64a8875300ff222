#pragma once
// Who may call which service operation: the origin rule for the calling document and the
// check of a call against the resolved grant. Pure functions over data.

#include <optional>
#include <string_view>

#include "shell/acl.hpp"
#include "shell/url.hpp"

namespace shell {

enum class OriginKind { Own, Remote };

// A document is one of the shell's own pages when its scheme, host and port are those of the
// base address (the front-end location); the path does not matter. A document address with
// user information is never an own page, nor is an unknown or unparsable address.
OriginKind origin_kind(const std::optional<Url>& document, const std::optional<Url>& base);

// Whether a window or web-view label matches a pattern, where "*" stands for any run of
// characters and everything else matches itself.
bool label_matches(std::string_view pattern, std::string_view label);

// The entry that lets the caller run the operation, or nullptr when the call is refused.
const AclEntry* check_access(const Acl& acl, std::string_view full_name,
                             std::string_view window_label, std::string_view webview_label,
                             OriginKind origin);

// The message that refuses a call of the operation.
std::string not_allowed_message(std::string_view full_name);

}  // namespace shell
