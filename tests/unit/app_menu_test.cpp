// The menu bar: its contents, and what AppMenuHandler does with each identifier.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_harness.hpp"
#include "menu/app_menu.hpp"
#include "menu/app_menu_handler.hpp"
#include "menu/page_scripts.hpp"
#include "shell/accelerator.hpp"
#include "tray/tray_menu.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using varnelo::testing::AppHarness;

// One line per entry: "id|label|accelerator", or "---" for a separator.
std::vector<std::string> describe(const shell::Submenu& submenu) {
    // Lines follow the entries' order, separators included. Each item is also required to be
    // enabled, and an item without an accelerator would show "(none)".
    std::vector<std::string> lines;
    for (const shell::MenuEntry& entry : submenu.entries) {
        if (std::holds_alternative<shell::MenuSeparator>(entry)) {
            lines.push_back("---");
            continue;
        }
        const auto& item = std::get<shell::MenuItem>(entry);
        EXPECT_TRUE(item.enabled) << item.id;
        lines.push_back(item.id + "|" + item.label + "|" + item.accelerator.value_or("(none)"));
    }
    return lines;
}

// ElementsAre checks both the order and the exact count, so a missing or extra separator fails
// just as a wrong label does.
TEST(AppMenu, HasFileNavigationAndViewWithTheirItems) {
    const shell::MenuBar bar = varnelo::AppMenu::build();
    ASSERT_EQ(bar.submenus.size(), 3u);
    EXPECT_EQ(bar.submenus[0].label, "File");
    EXPECT_THAT(describe(bar.submenus[0]),
                ElementsAre("menu_reload|Reload|F5", "menu_fullscreen|Toggle Fullscreen|F11", "---",
                            "menu_quit_app|Quit Varnelo|CmdOrCtrl+Q"));
    EXPECT_EQ(bar.submenus[1].label, "Navigation");
    EXPECT_THAT(describe(bar.submenus[1]),
                ElementsAre("menu_back|Back|Alt+Left", "menu_forward|Forward|Alt+Right", "---",
                            "menu_home|Home / Dashboard|Alt+Home"));
    EXPECT_EQ(bar.submenus[2].label, "View");
    EXPECT_THAT(describe(bar.submenus[2]), ElementsAre("menu_zoom_in|Zoom In|CmdOrCtrl+=",
                                                       "menu_zoom_out|Zoom Out|CmdOrCtrl+-",
                                                       "menu_zoom_reset|Reset Zoom|CmdOrCtrl+0",
                                                       "---", "menu_devtools|Developer Tools|F12"));
    for (const shell::Submenu& submenu : bar.submenus) {
        EXPECT_TRUE(submenu.enabled);
        EXPECT_EQ(submenu.label.find('&'), std::string::npos);
    }
}

// Ties the bar to the parser and to the dispatch. Each item needs an accelerator that parses, an
// id starting with "menu_" and an action from app_menu_action. The prefix keeps the bar's ids
// apart from the tray's "show", "hide" and "quit".
TEST(AppMenu, EveryAcceleratorParsesAndNoIdentifierIsTheTrays) {
    for (const shell::Submenu& submenu : varnelo::AppMenu::build().submenus) {
        for (const shell::MenuEntry& entry : submenu.entries) {
            if (const auto* item = std::get_if<shell::MenuItem>(&entry)) {
                SCOPED_TRACE(item->id);
                ASSERT_TRUE(item->accelerator);
                EXPECT_TRUE(shell::parse_accelerator(*item->accelerator));
                // rfind with position 0 only looks for a match starting at index 0, so the result
                // is 0 exactly when the id begins with "menu_".
                EXPECT_EQ(item->id.rfind("menu_", 0), 0u);
                EXPECT_TRUE(varnelo::app_menu_action(item->id)) << "no action for the item";
            }
        }
    }
}

// The setup step here installs only the menu. The queued event is delivered during run() and must
// produce one reload script in the main window.
TEST(AppMenu, InstallsTheBarAndItsHandler) {
    AppHarness h(varnelo::testing::real_context(),
                 [](shell::ShellApp& app) { return varnelo::install_app_menu(app); });
    h.menu_event("menu_reload");
    h.run();
    ASSERT_EQ(h.backend->app_menus.size(), 1u);
    EXPECT_EQ(h.backend->app_menus[0].submenus.size(), 3u);
    EXPECT_THAT(h.window().evaluated_scripts, ElementsAre("location.reload()"));
}

TEST(AppMenuHandler, TheZoomScriptsAreExact) {
    namespace scripts = varnelo::page_scripts;
    EXPECT_EQ(scripts::kZoomIn,
              "document.body.style.zoom = (parseFloat(document.body.style.zoom || 1) + "
              "0.1).toString()");
    // The fixed lengths, 87 and 100, also catch changes in spacing that are easy to overlook.
    EXPECT_EQ(scripts::kZoomIn.size(), 87u);
    EXPECT_EQ(scripts::kZoomOut,
              "document.body.style.zoom = Math.max(0.5, parseFloat(document.body.style.zoom || "
              "1) - 0.1).toString()");
    EXPECT_EQ(scripts::kZoomOut.size(), 100u);
}

// Each case runs on a fresh harness with a single queued event. Scripts, window calls and exit
// requests must all match exactly. menu_devtools shows no effect in any of the three lists. The
// last cases show matching is exact: a tray id, different case, a trailing blank, the bare prefix
// and the empty id all do nothing.
TEST(AppMenuHandler, DispatchesEachIdentifierToItsAction) {
    const struct {
        const char* id;
        std::vector<std::string> scripts;
        std::vector<std::string> window_calls;
        std::vector<int> exits;
    } cases[] = {
        {"menu_back", {"history.back()"}, {}, {}},
        {"menu_forward", {"history.forward()"}, {}, {}},
        {"menu_home", {"location.href = '/'"}, {}, {}},
        {"menu_reload", {"location.reload()"}, {}, {}},
        {"menu_zoom_in",
         {"document.body.style.zoom = (parseFloat(document.body.style.zoom || 1) + "
          "0.1).toString()"},
         {},
         {}},
        {"menu_zoom_out",
         {"document.body.style.zoom = Math.max(0.5, parseFloat(document.body.style.zoom || 1) - "
          "0.1).toString()"},
         {},
         {}},
        {"menu_zoom_reset", {"document.body.style.zoom = 1"}, {}, {}},
        {"menu_fullscreen", {}, {"is_fullscreen", "set_fullscreen(true)"}, {}},
        {"menu_quit_app", {}, {}, {0}},
        {"menu_devtools", {}, {}, {}},
        // Not the bar's: the tray's identifiers, near misses, nothing at all.
        {"quit", {}, {}, {}},
        {"Menu_Reload", {}, {}, {}},
        {"menu_reload ", {}, {}, {}},
        {"menu_", {}, {}, {}},
        {"", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        AppHarness h(varnelo::testing::real_context(),
                     [](shell::ShellApp& app) { return varnelo::install_app_menu(app); });
        h.menu_event(c.id);
        // Without an exit request, run() returns the backend's kNoExit. menu_quit_app asks to exit
        // with code 0, so run() returns 0.
        EXPECT_EQ(h.run(), c.exits.empty() ? shell::testing::TestBackend::kNoExit : 0);
        EXPECT_EQ(h.window().evaluated_scripts, c.scripts);
        EXPECT_EQ(h.window().calls, c.window_calls);
        EXPECT_EQ(h.backend->exit_requests, c.exits);
    }
}

TEST(AppMenuHandler, FullScreenFollowsTheWindowsStateEachTime) {
    AppHarness h(varnelo::testing::real_context(),
                 [](shell::ShellApp& app) { return varnelo::install_app_menu(app); });
    h.menu_event("menu_fullscreen");
    h.menu_event("menu_fullscreen");
    // Something else leaves full screen in between: the next toggle reads that.
    h.backend->queue([&](shell::BackendHost&) { h.window().fullscreen = true; });
    // The queued lambda sets the state back to true after the second toggle set it to false. This
    // third toggle must therefore read true and call set_fullscreen(false), which shows the
    // handler asks the window each time instead of keeping its own flag.
    h.menu_event("menu_fullscreen");
    h.run();
    EXPECT_THAT(h.window().calls,
                ElementsAre("is_fullscreen", "set_fullscreen(true)", "is_fullscreen",
                            "set_fullscreen(false)", "is_fullscreen", "set_fullscreen(false)"));
}

// Although the state is true, a failing is_fullscreen is treated as windowed. Both toggles
// therefore ask for full screen.
TEST(AppMenuHandler, AnUnreadableFullScreenStateCountsAsWindowed) {
    AppHarness h(varnelo::testing::real_context(),
                 [](shell::ShellApp& app) { return varnelo::install_app_menu(app); });
    h.backend->queue([&](shell::BackendHost&) {
        h.window().fullscreen = true;
        h.window().fail_is_fullscreen = true;
    });
    h.menu_event("menu_fullscreen");
    h.menu_event("menu_fullscreen");
    h.run();
    EXPECT_THAT(h.window().calls, ElementsAre("is_fullscreen", "set_fullscreen(true)",
                                              "is_fullscreen", "set_fullscreen(true)"));
}

// With script evaluation and set_fullscreen both failing, nothing reaches stderr and the run ends
// normally. The calls list records only the full-screen query and request, not the scripts.
TEST(AppMenuHandler, DropsFailuresOfTheWindow) {
    AppHarness h(varnelo::testing::real_context(),
                 [](shell::ShellApp& app) { return varnelo::install_app_menu(app); });
    h.backend->queue([&](shell::BackendHost&) {
        h.window().fail_eval = true;
        h.window().fail_set_fullscreen = true;
    });
    h.menu_event("menu_zoom_in");
    h.menu_event("menu_fullscreen");
    h.menu_event("menu_reload");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(h.run(), shell::testing::TestBackend::kNoExit);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), IsEmpty());
    EXPECT_THAT(h.window().calls, ElementsAre("is_fullscreen", "set_fullscreen(true)"));
}

// The only window is renamed "other", so each action, the quit item included, finds no "main"
// window. No script, window call or exit request follows. The loop covers every entry of the
// dispatch table.
TEST(AppMenuHandler, DoesNothingWithoutTheMainWindow) {
    AppHarness h(varnelo::testing::context_without_main_window(),
                 [](shell::ShellApp& app) { return varnelo::install_app_menu(app); });
    for (const auto& entry : varnelo::app_menu_dispatch_table()) {
        h.menu_event(std::string(entry.id));
    }
    EXPECT_EQ(h.run(), shell::testing::TestBackend::kNoExit);  // menu_quit_app included
    EXPECT_THAT(h.window("other").evaluated_scripts, IsEmpty());
    EXPECT_THAT(h.window("other").calls, IsEmpty());
    EXPECT_THAT(h.backend->exit_requests, IsEmpty());
}

}  // namespace
