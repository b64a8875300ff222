// URL parsing on the system's own URI parser (urlmon's CreateUri). It parses every scheme,
// as the documents a web view reports can be http(s), file, data or about addresses, and it
// canonicalises the way the platform's web components compare addresses.

#include <windows.h>

#include <urlmon.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "shell/url.hpp"
#include "win32/com_ptr.hpp"
#include "win32/wide_text.hpp"

namespace shell {
namespace {

using win32::Bstr;
using win32::ComPtr;

std::string lower_ascii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

using Getter = HRESULT (STDMETHODCALLTYPE IUri::*)(BSTR*);

// A component as UTF-8; absent when the parser has none (or it cannot be converted).
std::optional<std::string> component(IUri* uri, Getter getter) {
    Bstr text;
    if ((uri->*getter)(text.put()) != S_OK) {
        return std::nullopt;
    }
    auto utf8 = win32::to_utf8(text.view());
    if (!utf8) {
        return std::nullopt;
    }
    return std::move(utf8).value();
}

bool has_property(IUri* uri, Uri_PROPERTY property) {
    BOOL has = FALSE;
    return SUCCEEDED(uri->HasProperty(property, &has)) && has;
}

}  // namespace

Result<Url> Url::parse(std::string_view text) {
    const std::string input(text);
    // No valid URL contains a space or a control character; CreateUri would encode them.
    for (unsigned char c : input) {
        if (c <= 0x20 || c == 0x7f) {
            return Error{"the address contains a space or a control character"};
        }
    }
    auto wide = win32::to_wide(input);
    if (!wide) {
        return Error{"'" + input + "' is not an absolute URL: " + wide.error().message};
    }
    // No relative references and no implicit file scheme; query and fragment stay encoded.
    const DWORD flags = Uri_CREATE_CANONICALIZE | Uri_CREATE_NO_DECODE_EXTRA_INFO;
    ComPtr<IUri> uri;
    const HRESULT hr = CreateUri(wide->c_str(), flags, 0, uri.put());
    if (FAILED(hr) || !uri) {
        return Error{"'" + input + "' is not an absolute URL (CreateUri failed with 0x" + [hr] {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%08lx", static_cast<unsigned long>(hr));
            return std::string(buffer);
        }() + ")"};
    }
    Url url;
    url.scheme = lower_ascii(component(uri.get(), &IUri::GetSchemeName).value_or(""));
    if (url.scheme.empty()) {
        return Error{"'" + input + "' has no scheme"};
    }
    url.userinfo = component(uri.get(), &IUri::GetUserInfo).value_or("");
    url.host = lower_ascii(component(uri.get(), &IUri::GetHost).value_or(""));
    if (url.host.size() >= 2 && url.host.front() == '[' && url.host.back() == ']') {
        url.host = url.host.substr(1, url.host.size() - 2);
    }
    // The parser reports the scheme's default port also when none is written, and drops a
    // written default port from the canonical authority: a port counts when the authority
    // still shows it.
    DWORD port = 0;
    if (has_property(uri.get(), Uri_PROPERTY_PORT) && uri->GetPort(&port) == S_OK) {
        const std::string authority = component(uri.get(), &IUri::GetAuthority).value_or("");
        const std::string suffix = ":" + std::to_string(port);
        if (authority.size() > suffix.size() &&
            authority.compare(authority.size() - suffix.size(), suffix.size(), suffix) == 0) {
            url.port = static_cast<int>(port);
        }
    }
    url.path = component(uri.get(), &IUri::GetPath).value_or("");
    if (has_property(uri.get(), Uri_PROPERTY_QUERY)) {
        auto query = component(uri.get(), &IUri::GetQuery).value_or("");
        if (!query.empty()) {
            url.query = query.substr(1);  // without the leading '?'
        }
    }
    if (has_property(uri.get(), Uri_PROPERTY_FRAGMENT)) {
        auto fragment = component(uri.get(), &IUri::GetFragment).value_or("");
        if (!fragment.empty()) {
            url.fragment = fragment.substr(1);  // without the leading '#'
        }
    }
    url.text = component(uri.get(), &IUri::GetAbsoluteUri).value_or(input);
    return url;
}

}  // namespace shell
