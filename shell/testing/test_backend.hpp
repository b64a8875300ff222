#pragma once
// An in-process backend for unit tests: no display. It records what it is asked to do and
// lets a test inject failures and native events.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/backend.hpp"

namespace shell::testing {

struct TestWindowState {
    std::string label;
    WindowSpec definition;
    WebViewSetup setup;
    std::vector<std::string> evaluated_scripts;
    std::vector<std::string> calls;  // "show", "hide", "unminimize", "set_focus", ...
    bool visible = true;
    bool minimized = false;
    bool fullscreen = false;
    bool closed = false;
    std::string title;
    // Failure injection.
    bool fail_is_fullscreen = false;
    bool fail_set_fullscreen = false;
    bool fail_eval = false;
    bool fail_window_ops = false;  // show, hide, unminimize, set_focus
};

struct TestTrayState {
    std::string id;
    TrayIconSpec definition;
};

class TestBackend final : public Backend {
  public:
    using Action = std::function<void(BackendHost&)>;

    // Runs after on_ready, in order, until an exit is posted.
    void queue(Action action) { actions_.push_back(std::move(action)); }

    int run(BackendHost& host) override;
    bool post_exit(int code) override;
    Result<std::unique_ptr<Window>> create_window(const WindowSpec& definition,
                                                  const WebViewSetup& setup) override;
    Status set_app_menu(const MenuBar& bar) override;
    Result<std::unique_ptr<NativeTray>> create_tray(const TrayIconSpec& definition) override;

    // Observed state, keyed by window label; survives the window's destruction.
    std::map<std::string, std::shared_ptr<TestWindowState>> windows;
    std::vector<MenuBar> app_menus;
    std::vector<std::shared_ptr<TestTrayState>> trays;
    std::vector<int> exit_requests;

    // Failure injection.
    std::optional<std::string> fail_create_window;
    std::optional<std::string> fail_set_app_menu;
    std::optional<std::string> fail_create_tray;
    bool fail_eval_in_new_windows = false;  // windows refuse scripts from their creation on
    // Code returned when the queued actions run out without an exit request.
    static constexpr int kNoExit = -1;

  private:
    std::deque<Action> actions_;
    BackendHost* host_ = nullptr;
    bool running_ = false;
    std::optional<int> exit_code_;
};

}  // namespace shell::testing
