/*
 * Drives the GTK main loop for the shell. run initializes GTK, records the host and schedules
 * on_ready for when the loop starts, then blocks in gtk_main until post_exit quits it, and returns
 * the stored code. Windows, the menu bar and tray icons can be created only once a host is set.
 * The web context is created with the first window and reused for later ones. The menu bar is
 * stored so that every shell window, existing or created later, gets its own copy.
 */
#include "gtk/gtk_backend.hpp"

#include <gtk/gtk.h>

#include <cstdio>

#include "gtk/gtk_menu.hpp"
#include "gtk/gtk_tray.hpp"
#include "gtk/gtk_window.hpp"

namespace shell {

std::unique_ptr<Backend> make_platform_backend(const PlatformOptions& options) {
    return std::make_unique<gtk::GtkBackend>(options);
}

}  // namespace shell

namespace shell::gtk {

int GtkBackend::run(BackendHost& host) {
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "error while running application: cannot open a display\n");
        // A missing display ends the run with 101, the same code used when startup throws.
        return 101;
    }
    host_ = &host;
    running_ = true;
    // The one-shot idle callback runs on_ready once gtk_main is running, with host_ already set.
    g_idle_add_full(G_PRIORITY_HIGH_IDLE, &GtkBackend::on_loop_ready, this, nullptr);
    gtk_main();
    running_ = false;
    return exit_code_;
}

// Runs once, because G_SOURCE_REMOVE drops the idle source. An exception from on_ready must not
// cross the C callback, so it becomes exit code 101.
gboolean GtkBackend::on_loop_ready(gpointer data) {
    auto* self = static_cast<GtkBackend*>(data);
    try {
        self->host_->on_ready();
    } catch (...) {
        std::fprintf(stderr, "Failed to setup app: unexpected failure\n");
        self->post_exit(101);
    }
    return G_SOURCE_REMOVE;
}

// Only the first request while the loop runs takes effect. Later requests, and any made before run
// or after the loop ended, return false.
bool GtkBackend::post_exit(int code) {
    if (!running_) {
        return false;
    }
    exit_code_ = code;
    running_ = false;  // the first exit request decides the code
    gtk_main_quit();
    return true;
}

void GtkBackend::set_default_icon(const Icon& icon) {
    // Applied at most once: the first valid icon wins, and later ones are ignored.
    if (default_icon_set_ || !icon.valid()) {
        return;
    }
    // The pixels are constant data of the executable; GBytes references them in place.
    GBytes* bytes = g_bytes_new_static(icon.rgba.data(), icon.rgba.size());
    // The rowstride is width * 4 for 8-bit RGBA, so a 32x32 icon has 128 bytes per row and 4096 in
    // all. The pixbuf takes its own reference to the bytes, so the local reference is dropped
    // next.
    auto pixbuf = glib::adopt(gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8,
                                                        icon.width, icon.height, icon.width * 4));
    g_bytes_unref(bytes);
    gtk_window_set_default_icon(pixbuf.get());
    default_icon_set_ = true;
}

Result<std::unique_ptr<Window>> GtkBackend::create_window(const WindowSpec& definition,
                                                          const WebViewSetup& setup) {
    if (!host_) {
        return Error{"windows can only be created while the event loop runs"};
    }
    // The context is built from the first window's profile_name; later windows share it, and their
    // profile names are not consulted.
    if (!web_context_) {
        auto context = WebContext::create(setup.profile_name, options_);
        if (!context) {
            return context.error();
        }
        web_context_ = std::move(context).value();
    }
    if (setup.icon) {
        set_default_icon(*setup.icon);
    }
    auto window = GtkShellWindow::create(definition, setup, web_context_->get(), *host_);
    if (!window) {
        return window.error();
    }
    // Windows created after set_app_menu receive the stored bar at once.
    if (app_menu_) {
        show_app_menu(*window.value());
    }
    return std::unique_ptr<Window>(std::move(window).value());
}

void GtkBackend::show_app_menu(GtkShellWindow& window) {
    // Each window gets widgets of its own; a GTK widget lives in one place only.
    auto accels = glib::adopt(gtk_accel_group_new());
    GtkWidget* bar = build_menu_bar(*app_menu_, accels.get(), *host_);
    window.attach_menu_bar(bar, accels.get());
}

Status GtkBackend::set_app_menu(const MenuBar& bar) {
    if (!host_) {
        return Error{"the menu bar can only be set while the event loop runs"};
    }
    // Stored first so windows created later also get the bar.
    app_menu_ = bar;
    // The list holds no references to the windows, so only the list itself is freed.
    // from_gtk_window yields null for toplevels that are not shell windows, and those are skipped.
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* node = toplevels; node; node = node->next) {
        if (auto* window = GtkShellWindow::from_gtk_window(GTK_WINDOW(node->data))) {
            show_app_menu(*window);
        }
    }
    g_list_free(toplevels);
    return success();
}

Result<std::unique_ptr<NativeTray>> GtkBackend::create_tray(const TrayIconSpec& definition) {
    if (!host_) {
        return Error{"tray icons can only be created while the event loop runs"};
    }
    // Whether any tray shows the icon is learned later; its absence is no error.
    return std::unique_ptr<NativeTray>(
        std::make_unique<GtkTray>(definition, ++tray_serial_, *host_));
}

}  // namespace shell::gtk
