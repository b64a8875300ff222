// The tray icon, its menu and the two tray handlers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_harness.hpp"
#include "menu/app_menu.hpp"
#include "tray/tray_menu.hpp"
#include "varnelo/default_window_icon.hpp"

namespace {

using shell::ButtonState;
using shell::MouseButton;
using shell::TrayEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using varnelo::testing::AppHarness;

// Builds a Click event with the given button and press state.
TrayEvent click(MouseButton button, ButtonState state) {
    TrayEvent event;
    event.kind = TrayEvent::Kind::Click;
    event.button = button;
    event.state = state;
    return event;
}
// Builds an event of any kind; its state is left at the default.
TrayEvent of_kind(TrayEvent::Kind kind, MouseButton button = MouseButton::Left) {
    TrayEvent event;
    event.kind = kind;
    event.button = button;
    return event;
}

// The three window calls that restore the main window, in the order they must occur.
const std::vector<std::string> kRestore = {"show", "unminimize", "set_focus"};

// The tray menu must be exactly three enabled items with no accelerators, compared as id|label
// pairs in order.
TEST(TrayMenu, ShowHideQuitWithoutSeparatorsOrAccelerators) {
    std::vector<std::string> lines;
    for (const shell::MenuItem& item : varnelo::TrayMenu::build()) {
        EXPECT_TRUE(item.enabled);
        EXPECT_FALSE(item.accelerator);
        lines.push_back(item.id + "|" + item.label);
    }
    EXPECT_THAT(lines, ElementsAre("show|Show Window", "hide|Hide to Tray", "quit|Quit Varnelo"));
}

// After start-up, the single tray icon holds its own copy of the default window icon's pixels. It
// opens its menu only on the right button, because menu_on_left_click is off.
TEST(TrayMenu, TheIconCopiesTheDefaultWindowIconAndOpensTheMenuOnTheRightButtonOnly) {
    AppHarness h;
    h.run();
    ASSERT_EQ(h.backend->trays.size(), 1u);
    const shell::TrayIconSpec& definition = h.backend->trays[0]->definition;
    const shell::Icon icon = varnelo::default_window_icon();
    ASSERT_TRUE(definition.icon);
    EXPECT_EQ(definition.icon->width, icon.width);
    EXPECT_EQ(definition.icon->height, icon.height);
    EXPECT_TRUE(std::equal(definition.icon->rgba.begin(), definition.icon->rgba.end(),
                           icon.rgba.begin(), icon.rgba.end()));
    EXPECT_NE(definition.icon->rgba.data(), icon.rgba.data());  // a copy
    EXPECT_FALSE(definition.menu_on_left_click);
    EXPECT_FALSE(definition.tooltip);
    EXPECT_FALSE(definition.title);
    EXPECT_EQ(definition.menu.size(), 3u);
}

TEST(TrayMenu, APictureThatCannotBeConvertedLeavesTheIconWithoutOne) {
    shell::AppContext context = varnelo::testing::real_context();
    // A height of 31 leaves the pixel buffer the wrong length for width times height, so
    // conversion fails. Start-up still succeeds, and the icon has no picture.
    context.default_window_icon->height = 31;  // pixels no longer match the size
    AppHarness h(std::move(context));
    EXPECT_EQ(h.run(), shell::testing::TestBackend::kNoExit);
    ASSERT_EQ(h.backend->trays.size(), 1u);
    EXPECT_FALSE(h.backend->trays[0]->definition.icon);
}

// Only the tray's handler is installed here. Ids are matched exactly, so a case change, a trailing
// space, empty text and the bar's quit id all do nothing.
TEST(TrayMenuHandler, ShowRestoresHideHidesQuitExits) {
    const struct {
        const char* id;
        std::vector<std::string> calls;
        std::vector<int> exits;
    } cases[] = {
        {"show", kRestore, {}},
        {"hide", {"hide"}, {}},
        {"quit", {}, {0}},
        // The bar's identifiers and near misses are not the tray's.
        {"menu_quit_app", {}, {}},
        {"Show", {}, {}},
        {"quit ", {}, {}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        AppHarness h(varnelo::testing::real_context(),
                     [](shell::ShellApp& app) { return varnelo::install_tray(app); });
        h.menu_event(c.id);
        h.run();
        EXPECT_EQ(h.window().calls, c.calls);
        EXPECT_THAT(h.window().evaluated_scripts, IsEmpty());
        EXPECT_EQ(h.backend->exit_requests, c.exits);
    }
}

TEST(TrayMenuHandler, EveryRestoreStepIsAttemptedWhenTheOthersFail) {
    AppHarness h;
    // Set from a queued task so that window operations fail only after setup has run.
    h.backend->queue([&](shell::BackendHost&) { h.window().fail_window_ops = true; });
    h.menu_event("show");
    h.tray_event(click(MouseButton::Left, ButtonState::Up));
    h.menu_event("hide");
    h.run();
    // Each failing restore step is still followed by the next one, and later events are still
    // handled.
    EXPECT_THAT(h.window().calls, ElementsAre("show", "unminimize", "set_focus", "show",
                                              "unminimize", "set_focus", "hide"));
}

// Without a window labelled "main", show, hide and the left click do nothing, while quit still
// requests exit 0.
TEST(TrayMenuHandler, OnlyQuitWorksWithoutTheMainWindow) {
    AppHarness h(varnelo::testing::context_without_main_window());
    h.menu_event("show");
    h.menu_event("hide");
    h.tray_event(click(MouseButton::Left, ButtonState::Up));
    h.menu_event("quit");
    EXPECT_EQ(h.run(), 0);
    EXPECT_THAT(h.window("other").calls, IsEmpty());
    EXPECT_THAT(h.backend->exit_requests, ElementsAre(0));
}

// Only a Click of the left button on release restores the window; a press, other buttons, a double
// click and pointer movement do nothing.
TEST(TrayIconHandler, OnlyTheLeftButtonsReleaseRestores) {
    const struct {
        const char* name;
        TrayEvent event;
        bool restores;
    } cases[] = {
        {"left up", click(MouseButton::Left, ButtonState::Up), true},
        {"left down", click(MouseButton::Left, ButtonState::Down), false},
        {"right up", click(MouseButton::Right, ButtonState::Up), false},
        {"right down", click(MouseButton::Right, ButtonState::Down), false},
        {"middle up", click(MouseButton::Middle, ButtonState::Up), false},
        {"left double click", of_kind(TrayEvent::Kind::DoubleClick), false},
        {"enter", of_kind(TrayEvent::Kind::Enter), false},
        {"move", of_kind(TrayEvent::Kind::Move), false},
        {"leave", of_kind(TrayEvent::Kind::Leave), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        h.tray_event(c.event);
        h.run();
        EXPECT_EQ(h.window().calls, c.restores ? kRestore : std::vector<std::string>{});
        EXPECT_THAT(h.backend->exit_requests, IsEmpty());
    }
}

TEST(TrayAndBar, EachMenuItemCausesExactlyOneAction) {
    // Both handlers see every event; only the owner of the identifier acts.
    const struct {
        const char* id;
        std::size_t scripts;
        std::vector<std::string> calls;
        std::size_t exits;
    } cases[] = {
        {"menu_back", 1, {}, 0},
        {"menu_forward", 1, {}, 0},
        {"menu_home", 1, {}, 0},
        {"menu_reload", 1, {}, 0},
        {"menu_zoom_in", 1, {}, 0},
        {"menu_zoom_out", 1, {}, 0},
        {"menu_zoom_reset", 1, {}, 0},
        {"menu_fullscreen", 0, {"is_fullscreen", "set_fullscreen(true)"}, 0},
        {"menu_quit_app", 0, {}, 1},
        {"menu_devtools", 0, {}, 0},
        {"show", 0, kRestore, 0},
        {"hide", 0, {"hide"}, 0},
        {"quit", 0, {}, 1},
    };
    // menu_fullscreen reads the current state and then sets fullscreen to true. menu_devtools
    // produces nothing that this backend records.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        AppHarness h;
        // Clears the notice evaluated during setup, so only the menu item's own script is counted.
        h.backend->queue([&](shell::BackendHost&) { h.window().evaluated_scripts.clear(); });
        h.menu_event(c.id);
        h.run();
        EXPECT_EQ(h.window().evaluated_scripts.size(), c.scripts);
        EXPECT_EQ(h.window().calls, c.calls);
        EXPECT_EQ(h.backend->exit_requests.size(), c.exits);
    }
}

}  // namespace
