// varnelo-demo-service: a loopback stand-in for the Varnelo web service, used by the demo and
// the end-to-end tests. See options.cpp for the command line.

#include <glib-unix.h>
#include <glib.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "options.hpp"
#include "request_log.hpp"
#include "server.hpp"

namespace {

// This deleter drops the main loop's reference on every return from run.
struct MainLoopUnref {
    void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
};

gboolean quit_loop(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    // Returning G_SOURCE_CONTINUE keeps the signal source installed; run removes it explicitly
    // once the loop exits.
    return G_SOURCE_CONTINUE;
}

// Written under a temporary name and renamed, so a reader never sees a partial file.
shell::Status write_ready_file(const demo::Options& options) {
    // The ready file is one line of JSON with the process id and the three ports, so whoever waits
    // for it can learn where to connect.
    const std::string text = "{\"pid\":" + std::to_string(getpid()) +
                             ",\"port\":" + std::to_string(options.service_port) +
                             ",\"foreign_port\":" + std::to_string(options.foreign_port) +
                             ",\"http_port\":" + std::to_string(options.http_port) + "}\n";
    // The temporary sits beside the target with a .tmp suffix, so the rename replaces the target
    // in one step within the same folder.
    const std::string temporary = options.ready_file + ".tmp";
    g_autoptr(GError) error = nullptr;
    if (!g_file_set_contents(temporary.c_str(), text.c_str(), -1, &error)) {
        return shell::error(std::string("cannot write ready file: ") + error->message);
    }
    if (std::rename(temporary.c_str(), options.ready_file.c_str()) != 0) {
        return shell::error("cannot write ready file " + options.ready_file + ": " +
                            std::strerror(errno));
    }
    return shell::success();
}

int run(const demo::Options& options) {
    auto log = demo::RequestLog::open(options.log_file);
    if (!log) {
        std::fprintf(stderr, "varnelo-demo-service: %s\n", log.error().message.c_str());
        return 1;
    }
    auto server = demo::DemoServer::start(options, *log);
    if (!server) {
        std::fprintf(stderr, "varnelo-demo-service: %s\n", server.error().message.c_str());
        return 1;
    }
    std::unique_ptr<GMainLoop, MainLoopUnref> loop(g_main_loop_new(nullptr, FALSE));
    // The signal sources are added before the ready file appears, so a SIGTERM sent right after
    // reading it quits the loop instead of taking the default action.
    const guint term = g_unix_signal_add(SIGTERM, quit_loop, loop.get());
    const guint interrupt = g_unix_signal_add(SIGINT, quit_loop, loop.get());
    // The ready file is written only after the log opened and the server start succeeded, so its
    // presence means both steps are done.
    if (!options.ready_file.empty()) {
        if (auto written = write_ready_file(options); !written) {
            std::fprintf(stderr, "varnelo-demo-service: %s\n", written.error().message.c_str());
            return 1;
        }
    }
    // Blocks until SIGTERM or SIGINT quits the loop; the server and log are released as run
    // returns.
    g_main_loop_run(loop.get());
    g_source_remove(term);
    g_source_remove(interrupt);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0] is skipped, so parse_options sees only the arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto options = demo::parse_options(args);
    if (!options) {
        std::fprintf(stderr, "varnelo-demo-service: %s\n%s", options.error().message.c_str(),
                     demo::usage());
        // Exit code 2 marks a command-line error; 1 marks a failure while starting or running.
        return 2;
    }
    try {
        return run(*options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varnelo-demo-service: %s\n", error.what());
        return 1;
    }
}
