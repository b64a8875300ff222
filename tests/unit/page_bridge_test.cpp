// Page calls through the real bridge, the application's own configuration and command table,
// with the in-process backend standing in for the web view.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/app_config.hpp"
#include "downloads/command_table.hpp"
#include "shell/app.hpp"
#include "shell/services.hpp"
#include "testing/test_backend.hpp"

namespace {

using shell::testing::TestBackend;

constexpr char kService[] = "https://varnelo.test";

// The Downloads command really launches; here no desktop handler may be found.
const bool kNoDesktopHandlers = [] {
    for (const char* name :
         {"XDG_DATA_DIRS", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
#ifdef _WIN32
        _putenv_s(name, "/nonexistent");
#else
        setenv(name, "/nonexistent", 1);
#endif
    }
    return true;
}();

struct Answer {
    bool settled = false;
    bool ok = false;
    std::string payload;  // JSON text or error text
};

struct Outcome {
    Answer answer;
    std::optional<shell::Application> app;  // keeps the backend's records
    TestBackend* backend = nullptr;
    int exit_code = 0;
};

// Runs the application until `body` has been posted by the page shown at `document`.
Outcome call_from(const std::string& document, const std::string& body, std::string window = "main",
                  std::function<void(shell::BackendHost&)> before = {}) {
    auto context = varnelo::build_app_context("varnelo.test");
    EXPECT_TRUE(context.ok());
    auto owned = std::make_unique<TestBackend>();
    Outcome outcome;
    outcome.backend = owned.get();
    auto answer = std::make_shared<Answer>();
    if (before) {
        owned->queue(before);
    }
    owned->queue([&, answer](shell::BackendHost& host) {
        shell::PageMessage message;
        message.caller.window_label = window;
        message.caller.webview_label = window;
        if (auto url = shell::Url::parse(document)) {
            message.caller.document = *url;
        }
        message.body = body;
        message.reply = shell::Reply([answer](bool ok, const std::string& payload) {
            answer->settled = true;
            answer->ok = ok;
            answer->payload = payload;
        });
        host.on_page_message(std::move(message));
    });
    shell::AppBuilder builder;
    builder.add_service(shell::make_shell_access_service());
    builder.add_service(shell::make_notification_service());
    builder.commands(&varnelo::dispatch_command);
    auto app = builder.build(std::move(context).value(), std::move(owned));
    EXPECT_TRUE(app.ok());
    outcome.app.emplace(std::move(app).value());
    outcome.exit_code = outcome.app->run();
    outcome.answer = *answer;
    return outcome;
}

std::string message(const std::string& name, const nlohmann::json& args = nullptr) {
    return nlohmann::json{{"call", name}, {"args", args}}.dump();
}

struct Case {
    const char* what;
    std::string document;
    std::string name;
    nlohmann::json args;
    bool ok;
    std::string expected;  // JSON text of the value, or the exact error text
    std::string window = "main";
};

void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = call_from(c.document, message(c.name, c.args), c.window).answer;
        ASSERT_TRUE(answer.settled);
        EXPECT_EQ(answer.ok, c.ok);
        EXPECT_EQ(answer.payload, c.expected);
    }
}

std::string refused(const std::string& name) {
    return "Command " + name + " not allowed by ACL";
}

TEST(PageBridge, OwnPagesAreThoseOfTheFrontEndOrigin) {
    const std::string name = "app.name";
    const std::string ok = "\"Varnelo\"";
    expect_cases({
        {"service page, any path",
         "https://varnelo.test/invoices/17?tab=lines#top",
         name,
         {},
         true,
         ok},
        {"explicit default port", "https://varnelo.test:443/", name, {}, true, ok},
        {"host in capitals", "https://VARNELO.test/", name, {}, true, ok},
        {"plain http on the service host", "http://varnelo.test/", name, {}, false, refused(name)},
        {"other port", "https://varnelo.test:8443/", name, {}, false, refused(name)},
        {"lookalike: service host as a subdomain",
         "https://varnelo.test.evil.example/",
         name,
         {},
         false,
         refused(name)},
        {"lookalike: longer host", "https://evilvarnelo.test/", name, {}, false, refused(name)},
        {"lookalike: service host as user information",
         "https://varnelo.test@evil.example/",
         name,
         {},
         false,
         refused(name)},
        {"user information before the service host",
         "https://someone@varnelo.test/",
         name,
         {},
         false,
         refused(name)},
        {"subdomain of the service host",
         "https://www.varnelo.test/",
         name,
         {},
         false,
         refused(name)},
        {"local file", "file:///home/ann/varnelo.test/index.html", name, {}, false, refused(name)},
        {"blank document", "about:blank", name, {}, false, refused(name)},
        {"no address at all", "", name, {}, false, refused(name)},
        {"another window", std::string(kService) + "/", name, {}, false, refused(name), "other"},
    });
}

TEST(PageBridge, OnlyTheGrantedOperationsReachTheServices) {
    const std::string page = std::string(kService) + "/dashboard";
    expect_cases({
        {"granted, implemented", page, "app.identifier", {}, true, "\"com.varnelo.desktop\""},
        {"granted, implemented", page, "app.version", {}, true, "\"1.0.0\""},
        {"bundle type without a mark", page, "app.bundle_type", {}, true, "null"},
        {"program operations are not granted",
         page,
         "shell.spawn",
         {},
         false,
         refused("shell.spawn")},
        {"program operations are not granted",
         page,
         "shell.execute",
         {},
         false,
         refused("shell.execute")},
        {"window resizing is not granted",
         page,
         "window.set_size",
         {},
         false,
         refused("window.set_size")},
        {"window showing is not granted", page, "window.show", {}, false, refused("window.show")},
        {"web view creation is not granted",
         page,
         "webview.create_webview",
         {},
         false,
         refused("webview.create_webview")},
        {"unknown service", page, "files.read", {}, false, refused("files.read")},
        {"granted, not implemented here",
         page,
         "notification.list_channels",
         {},
         false,
         "Command list_channels not found"},
        {"granted, service not present", page, "menu.new", {}, false, "Command new not found"},
        {"granted, service not present",
         page,
         "tray.set_tooltip",
         {},
         false,
         "Command set_tooltip not found"},
        {"granted, service not present", page, "image.size", {}, false, "Command size not found"},
        {"granted, service not present",
         page,
         "resources.close",
         {},
         false,
         "Command close not found"},
        {"window operation without platform support",
         page,
         "window.theme",
         {},
         false,
         "Command theme not found"},
    });
}

TEST(PageBridge, TheDownloadsCommandAnswersNullToTheServicesPagesOnly) {
    // The launch itself is left to the end-to-end tests; here it only must not matter.
    const std::string page = std::string(kService) + "/downloads-folder";
    expect_cases({
        {"no arguments", page, "open_downloads_folder", nullptr, true, "null"},
        {"arguments are ignored",
         page,
         "open_downloads_folder",
         {{"folder", "/etc"}},
         true,
         "null"},
        {"arguments of any type", page, "open_downloads_folder", {1, 2, 3}, true, "null"},
        {"letter case matters",
         page,
         "Open_Downloads_Folder",
         {},
         false,
         "Command Open_Downloads_Folder not found"},
        {"unknown command", page, "open_downloads", {}, false, "Command open_downloads not found"},
        {"foreign document",
         "https://payzora.test/landing",
         "open_downloads_folder",
         {},
         false,
         refused("open_downloads_folder")},
        {"service host over plain http",
         "http://varnelo.test/",
         "open_downloads_folder",
         {},
         false,
         refused("open_downloads_folder")},
    });
}

TEST(PageBridge, BadMessagesGetAClearErrorAndNothingElse) {
    const std::string page = std::string(kService) + "/";
    struct Bad {
        const char* what;
        std::string body;
        const char* error;
    };
    const Bad cases[] = {
        {"not JSON", "{call:", "invalid page call: the message is not JSON"},
        {"empty", "", "invalid page call: the message is not JSON"},
        {"not an object", "[\"app.name\"]", "invalid page call: the message is not a JSON object"},
        {"no name", "{\"args\":{}}",
         "invalid page call: \"call\" must name a command or operation"},
        {"name of the wrong type", "{\"call\":7}",
         "invalid page call: \"call\" must name a command or operation"},
        {"empty name", "{\"call\":\"\"}",
         "invalid page call: \"call\" is not a command or operation name"},
        {"control character in the name", "{\"call\":\"app.name\\n\"}",
         "invalid page call: \"call\" is not a command or operation name"},
        {"name too long", "{\"call\":\"" + std::string(200, 'a') + "\"}",
         "invalid page call: \"call\" is not a command or operation name"},
        {"too large", "{\"call\":\"app.name\",\"args\":\"" + std::string(1100 * 1024, 'x') + "\"}",
         "invalid page call: the message is larger than 1048576 bytes"},
        {"nested too deep",
         "{\"call\":\"app.name\",\"args\":" + std::string(100, '[') + std::string(100, ']') + "}",
         "invalid page call: the arguments are nested more than 64 levels deep"},
        {"invalid UTF-8", "{\"call\":\"app.\xff\"}", "invalid page call: the message is not JSON"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = call_from(page, c.body).answer;
        ASSERT_TRUE(answer.settled);
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.payload, c.error);
    }
}

TEST(PageBridge, WrongArgumentTypesAreRefusedByTheOperation) {
    const std::string page = std::string(kService) + "/";
    expect_cases({
        {"title is not a string",
         page,
         "window.set_title",
         {{"title", 5}},
         false,
         "window.set_title: argument 'title' must be a string"},
        {"arguments are not an object", page, "window.set_title", "Varnelo", false,
         "window.set_title: argument 'title' must be a string"},
        {"event name missing",
         page,
         "event.listen",
         {},
         false,
         "event.listen: argument 'event' must be an event name (letters, digits, '-', '/', ':', "
         "'_')"},
        {"path list of the wrong type",
         page,
         "path.join",
         {{"paths", "a/b"}},
         false,
         "path.join: argument 'paths' must be a non-empty array"},
        {"address missing",
         page,
         "shell.open",
         {},
         false,
         "shell.open: argument 'address' must be a string"},
        {"address failing the check",
         page,
         "shell.open",
         {{"address", "tel:+3221234567"}},
         false,
         "shell.open: the address is not one the shell opens"},
        {"notification without options",
         page,
         "notification.notify",
         {},
         false,
         "notification.notify: argument 'options' must be an object"},
        {"notification without a title",
         page,
         "notification.notify",
         {{"options", {{"body", "x"}}}},
         false,
         "notification.notify: the notification needs a title (a string)"},
    });
}

TEST(PageBridge, ValuesThatCannotBeSerialisedRejectTheCall) {
    // A path that is not valid UTF-8 cannot travel back as JSON text.
    const std::string page = std::string(kService) + "/";
    const Answer answer =
        call_from(page, message("path.basename", {{"path", "/tmp/report.pdf"}})).answer;
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.payload, "\"report.pdf\"");

    shell::Reply reply([&](bool ok, const std::string& payload) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(payload, "the result cannot be serialised as JSON");
    });
    reply.resolve(std::string("caf\xe9"));
}

TEST(PageBridge, TheWindowServiceActsOnTheCallersWindow) {
    const std::string page = std::string(kService) + "/";
    Outcome titled = call_from(page, message("window.set_title", {{"title", "Facturen"}}));
    EXPECT_TRUE(titled.answer.ok);
    EXPECT_EQ(titled.backend->windows.at("main")->title, "Facturen");

    Outcome closed = call_from(page, message("window.close"));
    EXPECT_TRUE(closed.answer.ok);
    EXPECT_EQ(closed.answer.payload, "null");
    EXPECT_TRUE(closed.backend->windows.at("main")->closed);
    EXPECT_EQ(closed.exit_code, 0);

    Outcome fixed = call_from(page, message("window.is_resizable"));
    EXPECT_EQ(fixed.answer.payload, "true");
}

TEST(PageBridge, FileDropsReachTheListenersOfThatWindowOnly) {
    // Listen, then drop: the page's listener gets a delivery script with the paths; after
    // a new document has committed, the old listener is gone.
    auto context = varnelo::build_app_context("varnelo.test");
    auto owned = std::make_unique<TestBackend>();
    TestBackend* backend = owned.get();
    owned->queue([](shell::BackendHost& host) {
        shell::PageMessage listen;
        listen.caller = {"main", "main", shell::Url::parse(kService + std::string("/")).value()};
        listen.body = message("event.listen", {{"event", "drag-drop"}});
        listen.reply = shell::Reply([](bool ok, const std::string&) { EXPECT_TRUE(ok); });
        host.on_page_message(std::move(listen));
        host.on_window_event("main", "drag-drop", {{"paths", {"/home/ann/factuur.pdf"}}});
        host.on_window_event("main", "other-event", {{"paths", {"/nope"}}});
        host.on_document_committed("main");
        host.on_window_event("main", "drag-drop", {{"paths", {"/after/navigation"}}});
    });
    auto app = shell::AppBuilder().build(std::move(context).value(), std::move(owned));
    ASSERT_TRUE(app.ok());
    (void)app->run();
    const auto& scripts = backend->windows.at("main")->evaluated_scripts;
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_THAT(scripts[0], ::testing::HasSubstr("/home/ann/factuur.pdf"));
    EXPECT_THAT(scripts[0], ::testing::HasSubstr("\"drag-drop\""));
}

}  // namespace
