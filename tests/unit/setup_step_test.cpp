// The setup step: what it installs, in which order, and how each failure ends start-up.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_harness.hpp"
#include "downloads/download_notice_script.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using varnelo::testing::AppHarness;

// The queued menu_reload shows that the notice is evaluated once in the live page rather than
// installed as a document script. After the reload only "location.reload()" is added, and
// document_scripts never holds the notice.
TEST(SetupStep, InstallsTheBarThenTheTrayThenEvaluatesTheNoticeOnce) {
    AppHarness h;
    // A reload afterwards does not bring the notice back.
    h.menu_event("menu_reload");
    // kNoExit means the event queue ran dry without any exit request.
    EXPECT_EQ(h.run(), shell::testing::TestBackend::kNoExit);
    EXPECT_EQ(h.backend->app_menus.size(), 1u);
    EXPECT_EQ(h.backend->trays.size(), 1u);
    EXPECT_THAT(h.window().evaluated_scripts,
                ElementsAre(std::string(varnelo::DownloadNoticeScript), "location.reload()"));
    EXPECT_THAT(h.window().setup.document_scripts,
                ::testing::Not(::testing::Contains(std::string(varnelo::DownloadNoticeScript))));
}

// menus records how far setup got before the failure. The bar is installed before the tray, so a
// tray failure leaves one menu set. In both cases the message is the setup-hook error carrying the
// backend's text.
TEST(SetupStep, FailuresEndStartUpWith101AndStopTheLaterSteps) {
    const struct {
        const char* name;
        std::function<void(shell::testing::TestBackend&)> arrange;
        const char* message;
        std::size_t menus;
    } cases[] = {
        {"the bar cannot be installed", [](auto& b) { b.fail_set_app_menu = "no menu bar here"; },
         "Failed to setup app: error encountered during setup hook: no menu bar here\n", 0},
        // The bar is already set when the tray fails; start-up fails all the same.
        {"the tray icon cannot be built",
         [](auto& b) { b.fail_create_tray = "no notification area"; },
         "Failed to setup app: error encountered during setup hook: no notification area\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        c.arrange(*h.backend);
        // This queued "show" must never be handled; the empty window calls prove that no events
        // ran after the failed start-up.
        h.menu_event("show");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(h.run(), 101);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(h.backend->app_menus.size(), c.menus);
        EXPECT_THAT(h.backend->trays, IsEmpty());
        EXPECT_THAT(h.window().evaluated_scripts, IsEmpty());
        EXPECT_THAT(h.window().calls, IsEmpty());
    }
}

// A missing default window icon ends the process itself with code 101 instead of returning a
// status, so the check must run in a child process through EXPECT_EXIT.
TEST(SetupStepDeathTest, AMissingDefaultWindowIconIsFatalAtOnce) {
    shell::AppContext context = varnelo::testing::real_context();
    context.default_window_icon.reset();
    EXPECT_EXIT(
        {
            AppHarness h(std::move(context));
            h.run();
        },
        ::testing::ExitedWithCode(101), "no default window icon");
}

// With only a window labelled "other", setup still installs the bar and the tray but evaluates the
// notice nowhere.
TEST(SetupStep, WithoutTheMainWindowStartUpSucceedsWithoutTheNotice) {
    AppHarness h(varnelo::testing::context_without_main_window());
    EXPECT_EQ(h.run(), shell::testing::TestBackend::kNoExit);
    EXPECT_EQ(h.backend->app_menus.size(), 1u);
    EXPECT_EQ(h.backend->trays.size(), 1u);
    EXPECT_THAT(h.window("other").evaluated_scripts, IsEmpty());
}

// A failed notice evaluation is swallowed: nothing reaches stderr, no script is recorded and
// start-up carries on.
TEST(SetupStep, AFailingNoticeEvaluationIsIgnored) {
    AppHarness h;
    h.backend->fail_eval_in_new_windows = true;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(h.run(), shell::testing::TestBackend::kNoExit);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), IsEmpty());
    EXPECT_THAT(h.window().evaluated_scripts, IsEmpty());
}

}  // namespace
