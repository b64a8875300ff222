#include "core/caller_document.hpp"

namespace shell {

Result<Url> credited_document(std::string_view stamped, const std::optional<Url>& committed) {
    const Error stale{"the calling document is no longer shown in this window"};
    if (!committed) {
        return stale;
    }
    auto document = Url::parse(stamped);
    if (!document) {
        return stale;
    }
    // Within one document the address may change its path (history.pushState) or fragment,
    // never its origin.
    if (!document->same_origin(*committed) || document->userinfo != committed->userinfo) {
        return stale;
    }
    return std::move(document).value();
}

}  // namespace shell
