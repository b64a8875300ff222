// Url::parse runs on the platform's own parser (GLib on Linux, urlmon on Windows); both builds
// run this table, so the two parsers must agree on what the shell relies on.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/url.hpp"

namespace {

// The expected parts of one parsed address. effective_port is -1 where the scheme has no port, and
// a missing query or fragment is std::nullopt rather than empty.
struct Parsed {
    const char* input;
    const char* scheme;
    const char* host;
    int effective_port;
    const char* path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
    const char* text;  // nullptr: the parsers may differ in details of the serialised form
};

// Scheme and host come back lower-cased while path case is kept, and dot segments are removed. An
// explicit default port is dropped from text (":443" on https), but a port that is not the
// scheme's default is kept (":80" on https).
TEST(UrlParse, AbsoluteAddressesInTheirCanonicalForm) {
    const Parsed cases[] = {
        {"https://localhost:8443/login?desktop=1", "https", "localhost", 8443, "/login",
         "desktop=1", std::nullopt, "https://localhost:8443/login?desktop=1"},
        {"HTTPS://App.Varnelo.TEST/Invoices", "https", "app.varnelo.test", 443, "/Invoices",
         std::nullopt, std::nullopt, nullptr},
        {"https://app.varnelo.test:443/a/../b?x=%20#top", "https", "app.varnelo.test", 443, "/b",
         "x=%20", "top", "https://app.varnelo.test/b?x=%20#top"},
        {"https://app.varnelo.test:80/", "https", "app.varnelo.test", 80, "/", std::nullopt,
         std::nullopt, "https://app.varnelo.test:80/"},
        {"http://[::1]:8480/", "http", "::1", 8480, "/", std::nullopt, std::nullopt,
         "http://[::1]:8480/"},
        {"about:blank", "about", "", -1, "blank", std::nullopt, std::nullopt, "about:blank"},
        {"mailto:ann@example.be", "mailto", "", -1, "ann@example.be", std::nullopt, std::nullopt,
         "mailto:ann@example.be"},
    };
    // An IPv6 host is stored without brackets but printed with them. Addresses such as about:blank
    // and mailto: have an empty host and keep the rest as path.
    for (const Parsed& c : cases) {
        SCOPED_TRACE(c.input);
        auto url = shell::Url::parse(c.input);
        ASSERT_TRUE(url.ok()) << url.error().message;
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->effective_port(), c.effective_port);
        EXPECT_EQ(url->path, c.path);
        EXPECT_EQ(url->query, c.query);
        EXPECT_EQ(url->fragment, c.fragment);
        if (c.text) {
            EXPECT_EQ(url->text, c.text);
        }
    }
}

// Relative forms, including a scheme-relative "//host/", are refused, as are addresses containing
// a space or a newline.
TEST(UrlParse, RelativeAndMalformedTextsAreErrors) {
    for (const char* input :
         {"", "login", "/login?desktop=1", "//app.varnelo.test/", "https://app varnelo.test/",
          "https://app.varnelo.test/\n", "https://app.varnelo.test/a b"}) {
        SCOPED_TRACE(input);
        EXPECT_FALSE(shell::Url::parse(input).ok());
    }
}

// Host comparison ignores case, and a missing port counts as the scheme's default. So https with
// no port equals :443 but not :8443, and http is a different origin.
TEST(UrlParse, OriginsCompareSchemeHostAndEffectivePort) {
    auto a = shell::Url::parse("https://app.varnelo.test/login");
    auto b = shell::Url::parse("https://APP.varnelo.test:443/other?x=1");
    auto c = shell::Url::parse("http://app.varnelo.test/login");
    auto d = shell::Url::parse("https://app.varnelo.test:8443/login");
    ASSERT_TRUE(a.ok() && b.ok() && c.ok() && d.ok());
    EXPECT_TRUE(a->same_origin(*b));
    EXPECT_FALSE(a->same_origin(*c));
    EXPECT_FALSE(a->same_origin(*d));
    EXPECT_EQ(a->effective_port(), 443);
    EXPECT_EQ(c->effective_port(), 80);
}

}  // namespace
