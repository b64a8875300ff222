// Round trip and burst through the whole page bridge of the real shell (page API, relay in
// its isolated world, commit cross-check, decoding, permission check, service, reply), and
// the same through a bare WebKitGTK message handler with a reply, in one run.
//
// Both pages call in a loop; the native side notes when each call arrives, so that the time
// between two arrivals of sequential calls is one full round trip, measured on one clock
// whatever the page's timer resolution. The burst is 10,000 calls issued at once, timed from
// the call before it to the call after the last answer.
//
// Run inside a desktop session: scripts/with-session.sh build/bench/ipc/bridge_roundtrip_bench

#include <glib.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "config/page_permissions.hpp"
#include "shell/app.hpp"
#include "shell/backend.hpp"
#include "shell/page_api.hpp"

namespace {

// Warm-up calls are made but not timed, so the engine and the bridge are exercised before any
// measurement.
constexpr int kWarmUp = 300;
// The arrivals of 3000 'rt' calls give 2999 gaps, one full round trip each.
constexpr int kRoundTrips = 3000;
constexpr int kBurst = 10000;

// The same page serves both runs: the script reads the path and calls the bridge on "/bridge" and
// the bare handler on any other path. WARM, TRIPS and BURST are replaced with numbers before the
// page is served.
constexpr char kPage[] = R"html(<!DOCTYPE html><html><head><meta charset="utf-8"><script>
var mode = location.pathname === '/bridge' ? 'bridge' : 'bare';
function call(phase) {
    return mode === 'bridge'
        ? VarneloDesktop.invoke('bench.ping', {phase: phase})
        : window.webkit.messageHandlers.bare.postMessage(phase);
}
async function run() {
    for (var i = 0; i < WARM; i++) await call('warm');
    for (var i = 0; i < TRIPS; i++) await call('rt');
    await call('burst-start');
    var all = [];
    for (var i = 0; i < BURST; i++) all.push(call('burst'));
    await Promise.all(all);
    await call('done');
}
window.addEventListener('load', run);
</script></head><body>bench</body></html>)html";

// Only the native arrival times are recorded, so both runs are measured on g_get_monotonic_time in
// microseconds.
struct Timings {
    std::vector<gint64> round_trip_arrivals;
    gint64 burst_start = 0;
    gint64 done = 0;
    int burst_calls = 0;

    // Warm-up calls and unknown phases are ignored. Burst calls are only counted, because the
    // burst is timed from the "burst-start" arrival to the "done" arrival.
    void note(const std::string& phase) {
        const gint64 now = g_get_monotonic_time();
        if (phase == "rt") {
            round_trip_arrivals.push_back(now);
        } else if (phase == "burst-start") {
            burst_start = now;
        } else if (phase == "burst") {
            ++burst_calls;
        } else if (phase == "done") {
            done = now;
        }
    }
};

struct Summary {
    double median_ms, p99_ms, burst_ms;
};

// Gaps are converted to milliseconds and sorted, and each quantile takes the element at the
// truncated index q × (n − 1). With 2999 gaps the median is at index 1499 and p99 is at index
// 2968.
Summary summarise(const Timings& t) {
    std::vector<double> trips;
    for (std::size_t i = 1; i < t.round_trip_arrivals.size(); ++i) {
        trips.push_back((t.round_trip_arrivals[i] - t.round_trip_arrivals[i - 1]) / 1000.0);
    }
    std::sort(trips.begin(), trips.end());
    // With fewer than two arrivals there are no gaps, and both quantiles are 0 rather than an
    // out-of-range index.
    auto at = [&](double q) {
        return trips.empty() ? 0.0 : trips[std::size_t(q * (trips.size() - 1))];
    };
    // The burst time includes the "burst-start" and "done" round trips on either side of the 10000
    // calls.
    return {at(0.5), at(0.99), (t.done - t.burst_start) / 1000.0};
}

std::string page_text() {
    std::string page = kPage;
    // Each key is replaced at its first occurrence only. The uppercase placeholders appear once
    // each, while the lowercase phase strings such as 'burst' are never hit.
    auto replace = [&](const std::string& key, int value) {
        page.replace(page.find(key), key.size(), std::to_string(value));
    };
    replace("WARM", kWarmUp);
    replace("TRIPS", kRoundTrips);
    replace("BURST", kBurst);
    return page;
}

void serve_page(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer) {
    // The page is built once on the first request and lives until exit, so libsoup can be given it
    // with SOUP_MEMORY_STATIC and will not copy or free it. Every path gets this same page.
    static const std::string page = page_text();
    soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC, page.data(),
                                     page.size());
    soup_server_message_set_status(message, 200, nullptr);
}

// shell_timings is filled by BenchService and bare_timings by on_bare_message. running_app is set
// in main before run so that the bare handler can end the process.
Timings shell_timings;
Timings bare_timings;
std::string base_address;
shell::ShellApp* running_app = nullptr;

// The service the bench page calls through the shell's bridge.
class BenchService final : public shell::PageService {
  public:
    std::string_view name() const override { return "bench"; }
    bool handle(shell::ShellApp& app, shell::ServiceCall& call) override;
};

gboolean on_bare_message(WebKitUserContentManager*, JSCValue* value,
                         WebKitScriptMessageReply* reply, gpointer) {
    char* text = jsc_value_to_string(value);
    // A null string from the conversion becomes an empty phase, which note ignores.
    const std::string phase = text ? text : "";
    g_free(text);
    bare_timings.note(phase);
    // The reply carries null; it is sent so that the page's awaited postMessage settles and the
    // next call can start.
    JSCValue* answer = jsc_value_new_null(jsc_value_get_context(value));
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    // The final bare call ends the shell's run with code 0, which main then checks together with
    // the recorded times.
    if (phase == "done" && running_app) {
        running_app->exit(0);
    }
    return TRUE;
}

void start_bare_view() {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // A null world name registers the handler in the page's default script world, where the bench
    // page's own script runs.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "bare",
                                                                           nullptr);
    g_signal_connect(content, "script-message-with-reply-received::bare",
                     G_CALLBACK(on_bare_message), nullptr);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* view =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
    // The web view was given the manager as a construction property and keeps its own reference,
    // so this one can be dropped.
    g_object_unref(content);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), (base_address + "bare").c_str());
}

bool BenchService::handle(shell::ShellApp&, shell::ServiceCall& call) {
    const std::string phase = call.args.value("phase", "");
    shell_timings.note(phase);
    // Resolving at once keeps the service cost close to nothing, so the time measured is that of
    // the bridge itself.
    call.reply.resolve(nullptr);
    // The bare run starts only after the shell run has finished, so the two runs never overlap in
    // the same process.
    if (phase == "done") {
        // The shell's run is over: now the bare handler, in the same process and session.
        start_bare_view();
    }
    return true;
}

void print(const char* what, const Summary& s) {
    std::printf("%-34s round trip median %.3f ms, p99 %.3f ms; burst of %d calls %.1f ms\n", what,
                s.median_ms, s.p99_ms, kBurst, s.burst_ms);
}

}  // namespace

int main() {
    SoupServer* server = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server, nullptr, serve_page, nullptr, nullptr);
    GError* error = nullptr;
    // Port 0 lets the system choose a free port, and binding to IPv4 loopback only gives a single
    // base address.
    if (!soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
        std::fprintf(stderr, "cannot listen: %s\n", error->message);
        return 1;
    }
    GSList* uris = soup_server_get_uris(server);
    char* uri = g_uri_to_string(static_cast<GUri*>(uris->data));
    // The base ends with '/', so "bridge" and "bare" are appended directly as paths.
    base_address = uri;  // "http://127.0.0.1:PORT/"
    g_free(uri);
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));

    shell::AppContext context;
    context.config.identifier = "com.varnelo.bench";
    shell::WindowSpec definition;
    definition.label = "main";
    definition.title = "bridge bench";
    definition.url = shell::Url::parse(base_address + "bridge").value();
    context.config.windows.push_back(definition);
    // The window's page is under frontend_location, so origin_kind classes it as the shell's own
    // page. That classification is required before any allow entry can match.
    context.config.frontend_location = shell::Url::parse(base_address).value();
    context.config.global_page_api = true;
    // The page API script is added to every page so that the bench page has the invoke call it
    // uses.
    context.page_global_scripts = {shell::page_api_script()};
    context.acl = varnelo::make_page_permissions();
    // bench.ping is not in the shell's permission table, so one allow entry for it is added,
    // naming the label "main".
    context.acl.allowed["bench.ping"] = {{true, {}, {"main"}, {}}};

    shell::AppBuilder builder;
    builder.add_service(std::make_unique<BenchService>());
    auto app = builder.build(std::move(context), shell::make_platform_backend({}));
    if (!app) {
        std::fprintf(stderr, "%s\n", app.error().message.c_str());
        return 1;
    }
    running_app = &app->app();
    // Control returns here only after the shell run and the bare run have both finished, or after
    // an earlier exit.
    const int code = app->run();
    g_object_unref(server);
    // A run that stopped early shows up as a missing bare "done" or a burst count other than
    // kBurst. In that case no figures are printed.
    if (code != 0 || bare_timings.done == 0 || shell_timings.burst_calls != kBurst ||
        bare_timings.burst_calls != kBurst) {
        std::fprintf(stderr, "the bench did not complete (exit %d)\n", code);
        return 1;
    }
    const Summary bare = summarise(bare_timings);
    const Summary bridge = summarise(shell_timings);
    print("bare WebKitGTK handler with reply", bare);
    print("shell page bridge", bridge);
    // A ratio above 1 means the shell bridge is slower than the bare handler by that factor.
    std::printf("ratios (bridge / bare): median %.2f, p99 %.2f, burst %.2f\n",
                bridge.median_ms / bare.median_ms, bridge.p99_ms / bare.p99_ms,
                bridge.burst_ms / bare.burst_ms);
    return 0;
}
