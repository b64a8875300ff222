/*
 * Runs the test backend: run reports ready to the host, then drains queued actions until an exit
 * is posted or the queue empties. Each window and tray gets a state object that the backend's
 * public collections share with the object handed to the caller, so a test can inspect it even
 * after the window is destroyed. Window methods write what they were asked into that state, return
 * injected errors when its flags say so, and close tells the host the window is gone.
 */
#include "testing/test_backend.hpp"

namespace shell::testing {
namespace {

class TestWindow final : public Window {
  public:
    TestWindow(std::shared_ptr<TestWindowState> state, BackendHost& host)
        : state_(std::move(state)), host_(host) {}

    const std::string& label() const override { return state_->label; }

    Status show() override {
        return op("show", [&] { state_->visible = true; });
    }
    Status hide() override {
        return op("hide", [&] { state_->visible = false; });
    }
    Status unminimize() override {
        return op("unminimize", [&] { state_->minimized = false; });
    }
    Status set_focus() override {
        return op("set_focus", [] {});
    }

    Result<bool> is_fullscreen() override {
        state_->calls.push_back("is_fullscreen");
        if (state_->fail_is_fullscreen) {
            return Error{"injected is_fullscreen failure"};
        }
        return state_->fullscreen;
    }
    Status set_fullscreen(bool fullscreen) override {
        state_->calls.push_back(fullscreen ? "set_fullscreen(true)" : "set_fullscreen(false)");
        if (state_->fail_set_fullscreen) {
            return Error{"injected set_fullscreen failure"};
        }
        state_->fullscreen = fullscreen;
        return success();
    }
    // Always succeeds; closed is set before the host is told, so a host that reads the state
    // during on_window_destroyed already sees it.
    Status close() override {
        state_->calls.push_back("close");
        state_->closed = true;
        host_.on_window_destroyed(state_->label);
        return success();
    }
    // Not recorded in calls; on an injected failure the script is not kept.
    Status eval_script(std::string_view script) override {
        if (state_->fail_eval) {
            return Error{"injected eval failure"};
        }
        state_->evaluated_scripts.emplace_back(script);
        return success();
    }
    Result<std::string> title() override { return state_->title; }
    Status set_title(std::string_view title) override {
        state_->title = std::string(title);
        return success();
    }
    Status minimize() override {
        return op("minimize", [&] { state_->minimized = true; });
    }
    Result<bool> is_minimized() override { return state_->minimized; }
    Result<bool> is_visible() override { return state_->visible; }

  private:
    // Records the name before checking the failure flag, so a failed call still appears in calls.
    // On failure apply is skipped and the state stays as it was. Used by show, hide, unminimize,
    // set_focus and minimize.
    template <class F>
    Status op(const char* name, F&& apply) {
        state_->calls.push_back(name);
        if (state_->fail_window_ops) {
            return Error{std::string("injected ") + name + " failure"};
        }
        apply();
        return success();
    }

    std::shared_ptr<TestWindowState> state_;
    BackendHost& host_;
};

class TestTray final : public NativeTray {
  public:
    explicit TestTray(std::string id) : id_(std::move(id)) {}
    const std::string& id() const override { return id_; }

  private:
    std::string id_;
};

}  // namespace

// Sets host_ before on_ready so that windows created there can reach the host. The loop checks the
// queue again on each pass, so actions queued by an action also run, and an exit posted in
// on_ready stops the loop before the first action. With no exit posted it returns kNoExit, which
// is -1.
int TestBackend::run(BackendHost& host) {
    host_ = &host;
    running_ = true;
    host.on_ready();
    while (!exit_code_ && !actions_.empty()) {
        Action action = std::move(actions_.front());
        actions_.pop_front();
        action(host);
    }
    running_ = false;
    return exit_code_.value_or(kNoExit);
}

// Records every request, even outside run, where it returns false. Inside run the first code wins:
// post_exit(2) then post_exit(3) ends run with 2 and leaves exit_requests as {2, 3}.
bool TestBackend::post_exit(int code) {
    exit_requests.push_back(code);
    if (!running_) {
        return false;
    }
    if (!exit_code_) {
        exit_code_ = code;
    }
    return true;
}

// Hands *host_ to the window, so run must have been called first. A second window with the same
// label replaces the first one's entry. fail_eval is copied here, so changing the flag later
// affects only later windows.
Result<std::unique_ptr<Window>> TestBackend::create_window(const WindowSpec& definition,
                                                           const WebViewSetup& setup) {
    if (fail_create_window) {
        return Error{*fail_create_window};
    }
    auto state = std::make_shared<TestWindowState>();
    state->label = definition.label;
    state->definition = definition;
    state->setup = setup;
    state->title = definition.title;
    state->visible = definition.visible;
    state->fail_eval = fail_eval_in_new_windows;
    windows[definition.label] = state;
    return std::unique_ptr<Window>(std::make_unique<TestWindow>(state, *host_));
}

Status TestBackend::set_app_menu(const MenuBar& bar) {
    if (fail_set_app_menu) {
        return Error{*fail_set_app_menu};
    }
    app_menus.push_back(bar);
    return success();
}

// Numbers ids from the count of trays kept, so the first is "tray-1" and the second "tray-2". A
// failed creation adds no state and uses no number.
Result<std::unique_ptr<NativeTray>> TestBackend::create_tray(const TrayIconSpec& definition) {
    if (fail_create_tray) {
        return Error{*fail_create_tray};
    }
    auto state = std::make_shared<TestTrayState>();
    state->id = "tray-" + std::to_string(trays.size() + 1);
    state->definition = definition;
    trays.push_back(state);
    return std::unique_ptr<NativeTray>(std::make_unique<TestTray>(state->id));
}

}  // namespace shell::testing
