// URL parsing on GLib's GUri.

#include <glib.h>

#include <algorithm>
#include <cctype>

#include "glib/gobject_ptr.hpp"
#include "shell/url.hpp"

namespace shell {
namespace {

struct GUriUnref {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using GUriPtr = std::unique_ptr<GUri, GUriUnref>;

// The cast to unsigned char keeps std::tolower defined for bytes above 0x7f, which pass through
// unchanged.
std::string lower_ascii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Turns GLib's null for an absent component into an empty string.
std::string or_empty(const char* text) {
    return text ? text : "";
}

}  // namespace

Result<Url> Url::parse(std::string_view text) {
    const std::string input(text);
    // GUri lets spaces and control characters through; no valid URL contains them.
    for (unsigned char c : input) {
        // Covers space, the C0 control characters and DEL; bytes above 0x7f, such as UTF-8, pass
        // on to GUri.
        if (c <= 0x20 || c == 0x7f) {
            return Error{"the address contains a space or a control character"};
        }
    }
    GError* raw_error = nullptr;
    // ENCODED keeps percent escapes as written, and SCHEME_NORMALIZE lets GLib apply
    // scheme-specific normalization while parsing.
    GUriPtr uri(g_uri_parse(
        input.c_str(), static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_SCHEME_NORMALIZE),
        &raw_error));
    // Wrapped before the check so the error is freed on every path.
    glib::GErrorPtr error(raw_error);
    if (!uri) {
        return Error{"'" + input + "' is not an absolute URL: " + glib::error_text(error.get())};
    }
    Url url;
    url.scheme = lower_ascii(or_empty(g_uri_get_scheme(uri.get())));
    url.userinfo = or_empty(g_uri_get_userinfo(uri.get()));
    url.host = lower_ascii(or_empty(g_uri_get_host(uri.get())));
    // GUri reports -1 for an absent port. Only a real port is stored, so effective_port falls back
    // to the scheme default.
    if (const int port = g_uri_get_port(uri.get()); port >= 0) {
        url.port = port;
    }
    url.path = or_empty(g_uri_get_path(uri.get()));
    if (const char* query = g_uri_get_query(uri.get())) {
        url.query = query;
    }
    if (const char* fragment = g_uri_get_fragment(uri.get())) {
        url.fragment = fragment;
    }
    // text is GLib's re-serialized form of the parsed URL, not the input as given.
    glib::GCharPtr serialised(g_uri_to_string(uri.get()));
    url.text = or_empty(serialised.get());
    return url;
}

}  // namespace shell
