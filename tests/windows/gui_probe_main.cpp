// The product as it is assembled, plus one more menu handler that reports every menu event
// on standard output with the main window's state, for the GUI test to read. With
// VARNELO_PROBE_DOWNLOADS set it also calls the Downloads command once the window exists,
// with USERPROFILE taken from VARNELO_PROBE_USERPROFILE when that is set.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/run_app.hpp"
#include "app/setup_step.hpp"
#include "downloads/command_table.hpp"
#include "shell/app.hpp"

namespace {

void report(shell::ShellApp& app, const std::string& id) {
    shell::Window* main = app.window("main");
    if (!main) {
        std::printf("menu %s window=none\n", id.c_str());
        std::fflush(stdout);
        return;
    }
    const auto inner = main->inner_size();
    const auto outer_size = main->outer_size();
    const auto outer_position = main->outer_position();
    const bool fullscreen = main->is_fullscreen().value_or(false);
    const bool visible = main->is_visible().value_or(false);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    std::printf(
        "menu %s client=%.0fx%.0f frame=%.0f,%.0f,%.0fx%.0f fullscreen=%d visible=%d "
        "work=%ld,%ld,%ldx%ld\n",
        id.c_str(), inner ? inner->width : -1.0, inner ? inner->height : -1.0,
        outer_position ? outer_position->x : -1.0, outer_position ? outer_position->y : -1.0,
        outer_size ? outer_size->width : -1.0, outer_size ? outer_size->height : -1.0,
        fullscreen ? 1 : 0, visible ? 1 : 0, work.left, work.top, work.right - work.left,
        work.bottom - work.top);
    std::fflush(stdout);
}

void call_downloads_command() {
    // wine gives every process the prefix's USERPROFILE; the test names the one to use.
    if (const wchar_t* profile = _wgetenv(L"VARNELO_PROBE_USERPROFILE")) {
        SetEnvironmentVariableW(L"USERPROFILE", profile);
    }
    shell::CommandCall call;
    call.name = "open_downloads_folder";
    call.args = nlohmann::json::object();
    call.reply = shell::Reply([](bool ok, const std::string& payload) {
        std::printf("downloads %s %s\n", ok ? "ok" : "error", payload.c_str());
        std::fflush(stdout);
    });
    if (!varnelo::dispatch_command(call)) {
        std::printf("downloads unhandled\n");
        std::fflush(stdout);
    }
}

}  // namespace

int wmain() {
    return varnelo::run_app([](shell::ShellApp& app) -> shell::Status {
        if (auto status = varnelo::run_setup_step(app); !status) {
            return status;
        }
        app.add_menu_handler(
            [](shell::ShellApp& app, const shell::MenuEvent& event) { report(app, event.id); });
        if (std::getenv("VARNELO_PROBE_DOWNLOADS")) {
            call_downloads_command();
        }
        std::printf("ready\n");
        std::fflush(stdout);
        return shell::success();
    });
}
