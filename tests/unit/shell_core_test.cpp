// The core's start-up, exit and event routing, driven through the in-process backend.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/app.hpp"
#include "testing/test_backend.hpp"

namespace {

using shell::testing::TestBackend;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds a context with one window, "main", at a fixed https address; the call to value() assumes
// that the literal parses.
shell::AppContext one_window_context() {
    shell::AppContext context;
    context.config.identifier = "com.example.test";
    shell::WindowSpec main;
    main.label = "main";
    main.url = shell::Url::parse("https://example.test/login").value();
    context.config.windows.push_back(main);
    return context;
}

struct Harness {
    // A borrowed view of the backend, taken before ownership moves into build, so tests can still
    // queue tasks and inspect its records.
    TestBackend* backend = nullptr;
    // Held in an optional so the Application can be emplaced once build returns; run and app()
    // assume it was.
    std::optional<shell::Application> app;

    explicit Harness(shell::SetupStep setup = {},
                     shell::AppContext context = one_window_context()) {
        auto owned = std::make_unique<TestBackend>();
        backend = owned.get();
        shell::AppBuilder builder;
        builder.setup(std::move(setup));
        auto built = builder.build(std::move(context), std::move(owned));
        EXPECT_TRUE(built.ok());
        app.emplace(std::move(built).value());
    }
    int run() { return app->run(); }
};

// The setup step already finds the "main" window, so windows are created before the step runs.
TEST(ShellCore, CreatesTheWindowsBeforeTheSetupStep) {
    bool window_existed_in_setup = false;
    Harness h([&](shell::ShellApp& app) {
        window_existed_in_setup = app.window("main") != nullptr;
        return shell::success();
    });
    h.backend->queue([](shell::BackendHost&) {});
    EXPECT_EQ(h.run(), TestBackend::kNoExit);
    EXPECT_TRUE(window_existed_in_setup);
}

// A backend window failure is reported without the setup-hook prefix. A step that returns an error
// or throws gets the prefix followed by its own message. Every case exits with 101.
TEST(ShellCore, StartupFailuresExit101WithTheirMessage) {
    struct Case {
        const char* name;
        std::function<void(TestBackend&)> arrange;
        shell::SetupStep setup;
        const char* message;
    };
    const Case cases[] = {
        {"window cannot be created",
         [](TestBackend& b) { b.fail_create_window = "no web view runtime"; },
         {},
         "Failed to setup app: no web view runtime\n"},
        {"setup step fails", [](TestBackend&) {},
         [](shell::ShellApp&) -> shell::Status { return shell::Error{"tray refused"}; },
         "Failed to setup app: error encountered during setup hook: tray refused\n"},
        {"setup step throws", [](TestBackend&) {},
         [](shell::ShellApp&) -> shell::Status { throw std::runtime_error("boom"); },
         "Failed to setup app: error encountered during setup hook: boom\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(c.setup);
        // The failure is arranged after the app is built and still takes effect, so window
        // creation happens inside run.
        c.arrange(*h.backend);
        ::testing::internal::CaptureStderr();
        const int code = h.run();
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 101);
        EXPECT_EQ(written, c.message);
    }
}

// The window made before the failing step stays in the backend's records, and the exit code is
// still 101.
TEST(ShellCore, ASetupStepFailingAfterTheWindowAppearedStillExits101) {
    Harness h([](shell::ShellApp& app) -> shell::Status {
        EXPECT_NE(app.window("main"), nullptr);
        return shell::Error{"late failure"};
    });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(h.run(), 101);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(h.backend->windows.count("main"));
}

TEST(ShellCore, ClosingTheLastWindowExitsWithZeroAndLookupsFindNothing) {
    Harness h;
    // A non-null sentinel that no lookup returns; if it is still unchanged afterwards, the second
    // task never ran.
    shell::Window* seen_after_close = reinterpret_cast<shell::Window*>(1);
    h.backend->queue([&](shell::BackendHost&) { (void)h.app->app().window("main")->close(); });
    h.backend->queue([&](shell::BackendHost&) { seen_after_close = h.app->app().window("main"); });
    EXPECT_EQ(h.run(), 0);
    // Closing the last window posts exit code 0 to the loop exactly once.
    EXPECT_THAT(h.backend->exit_requests, ElementsAre(0));
    // The exit was posted; the loop ended before the lookup ran.
    EXPECT_EQ(seen_after_close, reinterpret_cast<shell::Window*>(1));
    EXPECT_EQ(h.app->app().window("main"), nullptr);
}

TEST(ShellCore, ExitPostsItsCodeToTheLoop) {
    Harness h;
    h.backend->queue([&](shell::BackendHost&) { h.app->app().exit(0); });
    // Any task that runs after exit(0) fails the test, so the exit request must stop the queue at
    // once.
    h.backend->queue([](shell::BackendHost&) { FAIL() << "ran after the exit request"; });
    EXPECT_EQ(h.run(), 0);
}

// Both handlers see each event in the order they were added. The handler registered from inside
// the second one is refused, so "late" never appears.
TEST(ShellCore, MenuEventsReachEveryHandlerInRegistrationOrder) {
    std::vector<std::string> seen;
    Harness h([&](shell::ShellApp& app) {
        app.add_menu_handler(
            [&](shell::ShellApp&, const shell::MenuEvent& e) { seen.push_back("first:" + e.id); });
        app.add_menu_handler([&](shell::ShellApp& inner, const shell::MenuEvent& e) {
            seen.push_back("second:" + e.id);
            // Registering from inside a handler is refused rather than deadlocking.
            inner.add_menu_handler(
                [&](shell::ShellApp&, const shell::MenuEvent&) { seen.push_back("late"); });
        });
        return shell::success();
    });
    h.backend->queue([](shell::BackendHost& host) { host.on_menu_event("menu_zoom_in"); });
    h.backend->queue([](shell::BackendHost& host) { host.on_menu_event("quit"); });
    h.run();
    EXPECT_THAT(seen, ElementsAre("first:menu_zoom_in", "second:menu_zoom_in", "first:quit",
                                  "second:quit"));
}

// The first handler's exception is written to stderr, and the second handler still receives the
// event.
TEST(ShellCore, AThrowingHandlerDoesNotStopTheOthers) {
    std::vector<std::string> seen;
    Harness h([&](shell::ShellApp& app) {
        app.add_menu_handler([](shell::ShellApp&, const shell::MenuEvent&) {
            throw std::runtime_error("handler bug");
        });
        app.add_menu_handler(
            [&](shell::ShellApp&, const shell::MenuEvent& e) { seen.push_back(e.id); });
        return shell::success();
    });
    h.backend->queue([](shell::BackendHost& host) { host.on_menu_event("show"); });
    ::testing::internal::CaptureStderr();
    h.run();
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("handler bug"));
    EXPECT_THAT(seen, ElementsAre("show"));
}

// The single icon answers to "tray-1"; an event for an id that has no icon reaches no handler.
TEST(ShellCore, TrayEventsGoToTheirIconsHandlerOnly) {
    std::vector<std::string> seen;
    Harness h([&](shell::ShellApp& app) -> shell::Status {
        auto icon = app.add_tray_icon(
            {}, [&](shell::TrayIcon& tray, const shell::TrayEvent&) { seen.push_back(tray.id()); });
        // Turns the Result from add_tray_icon into the Status the setup step must return.
        return icon ? shell::success() : shell::Status(icon.error());
    });
    h.backend->queue([](shell::BackendHost& host) { host.on_tray_event("tray-1", {}); });
    h.backend->queue([](shell::BackendHost& host) { host.on_tray_event("unknown", {}); });
    h.run();
    EXPECT_THAT(seen, ElementsAre("tray-1"));
}

// A body that is not even JSON still gets exactly one answer, a rejection, so the page's request
// is never left pending.
TEST(ShellCore, PageMessagesAlwaysSettle) {
    Harness h;
    std::vector<std::pair<bool, std::string>> answers;
    h.backend->queue([&](shell::BackendHost& host) {
        shell::PageMessage message;
        message.body = "not even json";
        message.reply = shell::Reply(
            [&](bool ok, const std::string& payload) { answers.emplace_back(ok, payload); });
        host.on_page_message(std::move(message));
    });
    h.run();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].first);
}

// One reply is dropped unanswered and rejects on destruction. One is resolved with nullptr, sends
// true with "null" and ignores the later reject. One is resolved with text that is not UTF-8 and
// rejects because the value cannot be serialised.
TEST(Reply, ADroppedReplyRejectsAndOnlyTheFirstAnswerCounts) {
    std::vector<std::pair<bool, std::string>> answers;
    auto sink = [&](bool ok, const std::string& payload) { answers.emplace_back(ok, payload); };
    { shell::Reply dropped(sink); }
    {
        shell::Reply reply(sink);
        reply.resolve(nullptr);
        reply.reject("too late");
    }
    {
        shell::Reply reply(sink);
        reply.resolve(std::string("\xff\xfe"));  // not UTF-8: cannot be serialised
    }
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_FALSE(answers[0].first);
    EXPECT_EQ(answers[1], std::make_pair(true, std::string("null")));
    EXPECT_FALSE(answers[2].first);
}

}  // namespace
