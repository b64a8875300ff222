#pragma once
// Which document a page call is credited to.
//
// The relay in the page stamps each call with its own document's address. That stamp is
// only believed when it agrees with the address the engine reported when the window's
// current document committed: a call still in flight from a document that has since been
// replaced is refused instead of being credited to the new one.

#include <optional>
#include <string_view>

#include "shell/result.hpp"
#include "shell/url.hpp"

namespace shell {

Result<Url> credited_document(std::string_view stamped, const std::optional<Url>& committed);

}  // namespace shell
