// The pure rules of the page bridge: permission data, the caller cross-check, the address
// check of the shell-access service, label patterns and the Windows Downloads path rules.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "config/page_permissions.hpp"
#include "core/access_check.hpp"
#include "core/caller_document.hpp"
#include "downloads/windows_folder_rules.hpp"
#include "shell/services.hpp"

namespace {

TEST(PagePermissions, TheGrantIs109OperationsOfTheServicesPagesInTheMainWindow) {
    const shell::Acl acl = varnelo::make_page_permissions();
    EXPECT_EQ(acl.allowed.size(), 109u);
    EXPECT_TRUE(acl.denied.empty());
    std::map<std::string, int> per_service;
    for (const auto& [name, entries] : acl.allowed) {
        per_service[name.substr(0, name.find('.'))]++;
        ASSERT_EQ(entries.size(), 1u) << name;
        EXPECT_TRUE(entries[0].local_documents);
        EXPECT_TRUE(entries[0].remote_urls.empty());
        EXPECT_THAT(entries[0].window_patterns, ::testing::ElementsAre("main"));
        EXPECT_TRUE(entries[0].webview_patterns.empty());
    }
    const std::map<std::string, int> expected{{"app", 7},       {"event", 4},         {"image", 5},
                                              {"menu", 22},     {"notification", 16}, {"path", 8},
                                              {"resources", 1}, {"shell", 1},         {"tray", 11},
                                              {"webview", 4},   {"window", 30}};
    EXPECT_EQ(per_service, expected);
}

// Follows a permission through the catalogue to the operations it allows.
void resolve(const shell::Acl& acl, const std::string& id, std::set<std::string>& allowed) {
    auto it = acl.catalogue.find(id);
    ASSERT_NE(it, acl.catalogue.end()) << "unknown permission " << id;
    allowed.insert(it->second.allow.begin(), it->second.allow.end());
    for (const std::string& included : it->second.includes) {
        resolve(acl, included, allowed);
    }
}

TEST(PagePermissions, TheCatalogueResolvesTheGrantToExactlyTheTable) {
    const shell::Acl acl = varnelo::make_page_permissions();
    std::set<std::string> resolved;
    for (std::string_view id : varnelo::granted_permissions()) {
        resolve(acl, std::string(id), resolved);
    }
    std::set<std::string> table;
    for (const auto& [name, entries] : acl.allowed) {
        table.insert(name);
    }
    EXPECT_EQ(resolved, table);

    // The core default set is made of the nine per-service defaults.
    EXPECT_THAT(acl.catalogue.at("core:default").includes,
                ::testing::UnorderedElementsAre(
                    "core:app:default", "core:event:default", "core:image:default",
                    "core:menu:default", "core:path:default", "core:resources:default",
                    "core:tray:default", "core:webview:default", "core:window:default"));
    // Operations that were left out still have their permissions, for allow and deny.
    EXPECT_THAT(acl.catalogue.at("shell:allow-spawn").allow, ::testing::ElementsAre("shell.spawn"));
    EXPECT_THAT(acl.catalogue.at("core:window:deny-set-size").deny,
                ::testing::ElementsAre("window.set_size"));
}

TEST(AccessCheck, EntriesMatchOwnDocumentsOfMatchingWindowsOrWebViews) {
    shell::Acl acl;
    acl.allowed["window.title"] = {{true, {}, {"main"}, {}}};
    acl.allowed["app.name"] = {{true, {}, {}, {"side-*"}}};
    acl.allowed["app.version"] = {{true, {}, {"*"}, {}}};
    acl.denied["app.version"] = {{true, {}, {"locked"}, {}}};
    using shell::OriginKind;
    struct Case {
        const char* op;
        const char* window;
        const char* webview;
        OriginKind origin;
        bool allowed;
    };
    const Case cases[] = {
        {"window.title", "main", "main", OriginKind::Own, true},
        {"window.title", "main", "main", OriginKind::Remote, false},
        {"window.title", "mainx", "mainx", OriginKind::Own, false},
        {"window.title", "Main", "Main", OriginKind::Own, false},
        {"app.name", "main", "side-panel", OriginKind::Own, true},
        {"app.name", "main", "main", OriginKind::Own, false},
        {"app.version", "any", "any", OriginKind::Own, true},
        {"app.version", "locked", "locked", OriginKind::Own, false},
        {"app.identifier", "main", "main", OriginKind::Own, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " from " + c.window + "/" + c.webview);
        EXPECT_EQ(shell::check_access(acl, c.op, c.window, c.webview, c.origin) != nullptr,
                  c.allowed);
    }
}

TEST(LabelPatterns, StarMatchesAnyRunOfCharacters) {
    EXPECT_TRUE(shell::label_matches("main", "main"));
    EXPECT_FALSE(shell::label_matches("main", "main2"));
    EXPECT_FALSE(shell::label_matches("main", ""));
    EXPECT_TRUE(shell::label_matches("*", ""));
    EXPECT_TRUE(shell::label_matches("a*c*e", "abcdcde"));
    EXPECT_FALSE(shell::label_matches("a*c*e", "abcdcdf"));
    EXPECT_TRUE(shell::label_matches(std::string(30, '*') + "b", std::string(40, 'a') + "b"));
}

TEST(CallerDocument, TheStampIsBelievedOnlyForTheCommittedOrigin) {
    const auto committed = shell::Url::parse("https://varnelo.test/invoices").value();
    struct Case {
        const char* what;
        const char* stamp;
        bool credited;
    };
    const Case cases[] = {
        {"the committed document", "https://varnelo.test/invoices", true},
        {"after history.pushState", "https://varnelo.test/invoices/17#lines", true},
        {"the previous document of another origin", "https://payzora.test/landing", false},
        {"same host, other port", "https://varnelo.test:8443/invoices", false},
        {"same host over http", "http://varnelo.test/invoices", false},
        {"user information added", "https://x@varnelo.test/invoices", false},
        {"not an address", "invoices", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto credited = shell::credited_document(c.stamp, committed);
        EXPECT_EQ(credited.ok(), c.credited);
        if (!credited.ok()) {
            EXPECT_EQ(credited.error().message,
                      "the calling document is no longer shown in this window");
        }
    }
    EXPECT_FALSE(shell::credited_document("https://varnelo.test/", std::nullopt).ok());
}

TEST(AddressCheck, OnlyWebMailAndTelephoneAddressesWithAWordCharacterOpen) {
    struct Case {
        std::string address;
        bool opens;
    };
    const Case cases[] = {
        {"https://payzora.test/landing?from=links", true},
        {"http://localhost:5480/download-help", true},
        {"mailto:support@varnelo.example", true},
        {"tel:3221234567", true},
        {"https://a/", true},
        {"https://ab", true},
        {"tel:+3221234567", false},
        {"https://", false},
        {"https://a", false},
        {"https://-evil.test/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://localhost/invoices/2026-Q4.zip", false},
        {"HTTPS://payzora.test/", false},
        {" https://payzora.test/", false},
        {"x-https://payzora.test/", false},
        {"mailto:", false},
        {"https://a\nb", false},
        {"https://payzora.test/" + std::string(100000, 'x'), true},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.substr(0, 60));
        EXPECT_EQ(shell::address_may_be_opened(c.address), c.opens);
    }
}

TEST(WindowsDownloadsFolder, HomeFolderFromUserProfile) {
    namespace dl = varnelo::downloads;
    struct Case {
        const char* what;
        std::optional<std::u16string> profile;
        std::u16string command_line;
    };
    const std::u16string unpaired_high = std::u16string(u"C:\\Users\\A") + char16_t(0xD800);
    const std::u16string lone_low = std::u16string(u"C:\\Users\\") + char16_t(0xDC01) + u"x";
    const Case cases[] = {
        {"set", u"C:\\Users\\Ann", u"explorer \"C:\\Users\\Ann\\Downloads\""},
        {"unset", std::nullopt, u"explorer \"C:\\Users\\Public\\Downloads\""},
        {"unpaired high surrogate", unpaired_high, u"explorer \"C:\\Users\\Public\\Downloads\""},
        {"lone low surrogate", lone_low, u"explorer \"C:\\Users\\Public\\Downloads\""},
        {"set but empty", u"", u"explorer \"\\Downloads\""},
        {"ending in a backslash", u"C:\\Users\\Ann\\", u"explorer \"C:\\Users\\Ann\\\\Downloads\""},
        {"with spaces", u"C:\\Users\\Ann Peeters",
         u"explorer \"C:\\Users\\Ann Peeters\\Downloads\""},
        {"paired surrogates are fine", u"C:\\Users\\\U0001F600",
         u"explorer \"C:\\Users\\\U0001F600\\Downloads\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dl::file_manager_command_line(dl::downloads_folder(dl::home_folder(c.profile))),
                  c.command_line);
    }
    EXPECT_EQ(dl::downloads_folder(u"C:\\Users\\Ann\\"), u"C:\\Users\\Ann\\\\Downloads");
}

TEST(WindowsDownloadsFolder, OneArgumentWhateverTheFolderHolds) {
    namespace dl = varnelo::downloads;
    EXPECT_EQ(dl::quote_argument(u"a\"b"), u"\"a\\\"b\"");
    EXPECT_EQ(dl::quote_argument(u"a\\\"b"), u"\"a\\\\\\\"b\"");
    EXPECT_EQ(dl::quote_argument(u"trailing\\"), u"\"trailing\\\\\"");
    EXPECT_EQ(dl::quote_argument(u"back\\slash"), u"\"back\\slash\"");
}

}  // namespace
