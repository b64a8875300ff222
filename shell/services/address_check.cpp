#include <regex>
#include <string>

#include "shell/services.hpp"

namespace shell {

bool address_may_be_opened(std::string_view address) {
    static const std::regex kDefaultCheck(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)",
                                          std::regex::ECMAScript | std::regex::optimize);
    // A match never needs more than the scheme, one word character and one character after
    // it, so the first 16 characters decide; the recursive matcher never sees a long text.
    const std::string head(address.substr(0, 16));
    return std::regex_search(head, kDefaultCheck, std::regex_constants::match_continuous);
}

}  // namespace shell
