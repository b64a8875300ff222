/*
 * Builds and drives a shell window. create assembles WebKit settings, a user content manager
 * carrying the page relay and the document-start scripts, and a toplevel window whose vertical box
 * holds the web view at its end, then applies size, drop, position and visibility from the
 * definition. Signal handlers keep shared state current: destroyed_ from destroy, state_ from
 * window-state events, document_loaded_ and pending_scripts_ from load-changed, and
 * centre_pending_ with centre_height_ from configure events until centring settles. Each public
 * operation runs through act or query, so once destroyed_ is set it answers with an error and
 * never touches GTK.
 */
#include "gtk/gtk_window.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "glib/gobject_ptr.hpp"

namespace shell::gtk {
namespace {

// The only drop target offered, so only URI lists arrive in on_drag_data_received.
constexpr char kUriListTarget[] = "text/uri-list";
// Key under which create stores the shell window on its GtkWindow, read back by from_gtk_window.
constexpr char kShellWindowKey[] = "shell-window";

int to_pixels(double logical) {
    // Rounds half away from zero, so 799.5 logical units become 800 pixels.
    return static_cast<int>(std::lround(logical));
}

// Falls back to the first monitor when none is marked primary; with no monitor at all it returns
// an all-zero rectangle.
GdkRectangle primary_work_area(GtkWidget* widget) {
    GdkDisplay* display = gtk_widget_get_display(widget);
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    GdkRectangle area{0, 0, 0, 0};
    if (monitor) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return area;
}

}  // namespace

Result<std::unique_ptr<GtkShellWindow>> GtkShellWindow::create(const WindowSpec& definition,
                                                               const WebViewSetup& setup,
                                                               WebKitWebContext* context,
                                                               BackendHost& host) {
    auto self = std::make_unique<GtkShellWindow>(definition.label, host);

    auto settings = glib::adopt(webkit_settings_new());
    // Developer tools stay unreachable whatever the window asks for: no shortcut, no
    // Inspect entry in the context menu.
    webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
    // Software GL costs ~80 MB per web process and buys nothing for document pages.
    webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    if (definition.user_agent) {
        webkit_settings_set_user_agent(settings.get(), definition.user_agent->c_str());
    }

    // The relay is attached to this content manager before the view exists, so its script and
    // message handler are in place for the very first document.
    auto content = glib::adopt(webkit_user_content_manager_new());
    self->relay_ = std::make_unique<PageRelay>(definition.label, host);
    self->relay_->attach_to_content(content.get());
    // Each script runs in the top frame only, at document start, in the page's own world rather
    // than the relay's; the manager keeps its own reference, so ours is dropped right away.
    for (const std::string& source : setup.document_scripts) {
        WebKitUserScript* script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content.get(), script);
        webkit_user_script_unref(script);
    }

    self->window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(self->window_);
    gtk_window_set_title(window, definition.title.c_str());
    gtk_window_set_resizable(window, definition.resizable);
    gtk_window_set_decorated(window, definition.decorations);
    gtk_window_set_deletable(window, definition.closable);
    gtk_window_set_keep_above(window, definition.always_on_top);
    gtk_window_set_keep_below(window, definition.always_on_bottom);
    gtk_window_set_skip_taskbar_hint(window, definition.skip_taskbar);
    gtk_window_set_accept_focus(window, definition.focusable);
    if (definition.visible_on_all_workspaces) {
        gtk_window_stick(window);
    }

    // The menu bar is later packed at the box's start and the view here at its end, so the bar
    // always sits above the view.
    self->box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window), self->box_);

    // Context, settings and content manager are construction properties, hence g_object_new rather
    // than a setter after creation.
    self->web_view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                                   "settings", settings.get(),
                                                   "user-content-manager", content.get(), nullptr));
    GtkWidget* view = GTK_WIDGET(self->web_view_);
    self->relay_->attach_to_view(self->web_view_);
    gtk_box_pack_end(GTK_BOX(self->box_), view, TRUE, TRUE, 0);

    // Sizes belong to the web view (the client area); the menu bar adds to the window.
    const double min_width = definition.min_width.value_or(0.0);
    const double min_height = definition.min_height.value_or(0.0);
    // A missing minimum counts as 0, so a size request is made only when at least one side is
    // bounded.
    if (definition.min_width || definition.min_height) {
        gtk_widget_set_size_request(view, to_pixels(min_width), to_pixels(min_height));
    }
    // The default size is raised to the minimum: a width of 300 with min_width 400 gives 400.
    const int width = to_pixels(std::max(definition.width, min_width));
    const int height = to_pixels(std::max(definition.height, min_height));
    gtk_window_set_default_size(window, width, height);
    if (definition.max_width || definition.max_height) {
        GdkGeometry hints{};
        // A missing side gets G_MAXINT, so only the given maximum limits the window.
        hints.max_width = definition.max_width ? to_pixels(*definition.max_width) : G_MAXINT;
        hints.max_height = definition.max_height ? to_pixels(*definition.max_height) : G_MAXINT;
        gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MAX_SIZE);
    }

    if (definition.drag_drop_enabled) {
        // The page never sees file drops: the web view's own drop target goes, and the
        // shell's takes the files.
        gtk_drag_dest_unset(view);
        static const GtkTargetEntry targets[] = {{const_cast<gchar*>(kUriListTarget), 0, 0}};
        gtk_drag_dest_set(self->box_, GTK_DEST_DEFAULT_ALL, targets, 1, GDK_ACTION_COPY);
        g_signal_connect(self->box_, "drag-data-received",
                         G_CALLBACK(&GtkShellWindow::on_drag_data_received), self.get());
    }

    // Connected handlers all carry self as data, which lets the destructor remove them with
    // disconnect_by_data.
    g_object_set_data(G_OBJECT(self->window_), kShellWindowKey, self.get());
    g_signal_connect(self->window_, "destroy", G_CALLBACK(&GtkShellWindow::on_destroy), self.get());
    g_signal_connect(self->web_view_, "load-changed", G_CALLBACK(&GtkShellWindow::on_load_changed),
                     self.get());
    g_signal_connect(self->window_, "window-state-event",
                     G_CALLBACK(&GtkShellWindow::on_window_state), self.get());

    // An explicit position needs both x and y; with only one given, centring (if asked for)
    // applies instead.
    if (definition.x && definition.y) {
        gtk_window_move(window, to_pixels(*definition.x), to_pixels(*definition.y));
    } else if (definition.center) {
        // Centre the client area now; once the window manager has framed the window,
        // centre the whole frame.
        const GdkRectangle area = primary_work_area(self->window_);
        // With a 1920×1040 work area at the origin and an 800×600 window, this moves it to (560,
        // 220).
        gtk_window_move(window, area.x + (area.width - width) / 2,
                        area.y + (area.height - height) / 2);
        // on_first_configure keeps re-centring until the window reaches centre_height_, which
        // attach_menu_bar may raise later.
        self->centre_pending_ = true;
        self->centre_height_ = height;
        self->configure_handler_ =
            g_signal_connect(self->window_, "configure-event",
                             G_CALLBACK(&GtkShellWindow::on_first_configure), self.get());
    }
    if (definition.maximized) {
        gtk_window_maximize(window);
    }
    if (definition.fullscreen) {
        gtk_window_fullscreen(window);
    }

    // Only the box's children are shown here, so the window itself stays hidden unless
    // definition.visible says otherwise.
    gtk_widget_show_all(self->box_);
    webkit_web_view_load_uri(self->web_view_, definition.url.text.c_str());
    if (definition.visible) {
        if (definition.focus) {
            // present also raises and focuses the window, while the plain show below leaves focus
            // alone.
            gtk_window_present(window);
        } else {
            gtk_widget_show(self->window_);
        }
    }
    return self;
}

GtkShellWindow::~GtkShellWindow() {
    // When GTK has already destroyed the window there is nothing left to tear down.
    if (window_ && !destroyed_) {
        // Handlers go first so that gtk_widget_destroy below does not run on_destroy and report
        // this window to the host while it is being torn down.
        g_signal_handlers_disconnect_by_data(window_, this);
        g_signal_handlers_disconnect_by_data(web_view_, this);
        // Clearing the key makes from_gtk_window return null for this window from now on.
        g_object_set_data(G_OBJECT(window_), kShellWindowKey, nullptr);
        if (box_) {
            g_signal_handlers_disconnect_by_data(box_, this);
        }
        gtk_widget_destroy(window_);
    }
}

Status GtkShellWindow::require_alive() const {
    if (destroyed_ || !window_) {
        return Error{"the window has been destroyed"};
    }
    return success();
}

GtkShellWindow* GtkShellWindow::from_gtk_window(GtkWindow* window) {
    return static_cast<GtkShellWindow*>(g_object_get_data(G_OBJECT(window), kShellWindowKey));
}

void GtkShellWindow::attach_menu_bar(GtkWidget* menu_bar, GtkAccelGroup* accels) {
    if (destroyed_) {
        // No window will own the floating bar, so sinking it and dropping the reference frees it.
        g_object_ref_sink(menu_bar);
        g_object_unref(menu_bar);
        return;
    }
    // The replaced bar's height is taken back out below, so attaching again does not grow the
    // window twice.
    int old_height = 0;
    if (menu_bar_) {
        old_height = gtk_widget_get_allocated_height(menu_bar_);
        gtk_widget_destroy(menu_bar_);
        menu_bar_ = nullptr;
    }
    if (menu_accels_) {
        // Only one accelerator group is carried at a time; the old one leaves before the new one
        // is added.
        gtk_window_remove_accel_group(gtk_window(), menu_accels_);
        menu_accels_ = nullptr;
    }
    if (accels) {
        gtk_window_add_accel_group(gtk_window(), accels);
        menu_accels_ = accels;
    }
    menu_bar_ = menu_bar;
    gtk_box_pack_start(GTK_BOX(box_), menu_bar, FALSE, FALSE, 0);
    gtk_widget_show_all(menu_bar);
    // Keep the client area: the bar lies outside it, as a native menu bar does.
    int bar_height = 0;
    gtk_widget_get_preferred_height(menu_bar, nullptr, &bar_height);
    int width = 0;
    int height = 0;
    gtk_window_get_size(gtk_window(), &width, &height);
    // With an 800×600 window and no earlier bar, a bar wanting 30 pixels gives 630; replacing it
    // with a 28-pixel bar gives 630 - 30 + 28 = 628.
    const int new_height = height - old_height + bar_height;
    gtk_window_resize(gtk_window(), width, new_height);
    if (centre_pending_) {
        centre_height_ = new_height;  // centre the grown window, not the one first asked for
    }
}

// Uses the frame extents, so decorations count in the centring and not just the client area.
void GtkShellWindow::centre_on_primary_monitor() {
    GdkWindow* gdk_window = gtk_widget_get_window(window_);
    if (!gdk_window) {
        return;
    }
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk_window, &frame);
    const GdkRectangle area = primary_work_area(window_);
    gtk_window_move(gtk_window(), area.x + (area.width - frame.width) / 2,
                    area.y + (area.height - frame.height) / 2);
}

gboolean GtkShellWindow::on_first_configure(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<GtkShellWindow*>(data);
    GdkWindow* gdk_window = gtk_widget_get_window(self->window_);
    // Returns FALSE throughout so the configure event still reaches GTK's own handling; unrealized
    // or unmapped windows are skipped.
    if (!gdk_window || !gtk_widget_get_mapped(self->window_)) {
        return FALSE;
    }
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk_window, &frame);
    const int width = gdk_window_get_width(gdk_window);
    const int height = gdk_window_get_height(gdk_window);
    if (frame.width == width && frame.height == height) {
        return FALSE;  // not framed yet
    }
    self->centre_on_primary_monitor();
    // A resize asked for after showing (the menu bar) may arrive after the frame: centre
    // again until the window has the size it is meant to have.
    if (height != self->centre_height_) {
        return FALSE;
    }
    g_signal_handler_disconnect(self->window_, self->configure_handler_);
    self->configure_handler_ = 0;
    self->centre_pending_ = false;
    return FALSE;
}

// destroy can arrive more than once; the flag makes the host hear about the window only once.
void GtkShellWindow::on_destroy(GtkWidget*, gpointer data) {
    auto* self = static_cast<GtkShellWindow*>(data);
    if (self->destroyed_) {
        return;
    }
    self->destroyed_ = true;
    self->host_.on_window_destroyed(self->label_);
}

// Flushes the scripts held back by eval_script once the first real document has finished loading.
void GtkShellWindow::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<GtkShellWindow*>(data);
    // A load cut short by the next navigation also finishes; wait for the one that stays.
    if (event != WEBKIT_LOAD_FINISHED || self->document_loaded_ ||
        webkit_web_view_is_loading(view)) {
        return;
    }
    // Set before the scripts run, so eval_script calls made from here on evaluate directly instead
    // of queueing.
    self->document_loaded_ = true;
    std::vector<std::string> pending = std::move(self->pending_scripts_);
    // A moved-from vector is left valid but unspecified, so it is cleared to make it empty for
    // sure.
    self->pending_scripts_.clear();
    for (const std::string& script : pending) {
        webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()),
                                            nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

// Caches the latest state bits, which is_fullscreen and is_minimized read instead of asking GTK.
gboolean GtkShellWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    static_cast<GtkShellWindow*>(data)->state_ = event->new_window_state;
    return FALSE;
}

void GtkShellWindow::on_drag_data_received(GtkWidget*, GdkDragContext* drag, gint x, gint y,
                                           GtkSelectionData* data, guint, guint time,
                                           gpointer self_data) {
    auto* self = static_cast<GtkShellWindow*>(self_data);
    nlohmann::json paths = nlohmann::json::array();
    // URIs that are not local files give no filename and are skipped, so a drop of only web links
    // counts as failed.
    if (gchar** uris = gtk_selection_data_get_uris(data)) {
        for (gchar** uri = uris; *uri; ++uri) {
            glib::GCharPtr path(g_filename_from_uri(*uri, nullptr, nullptr));
            if (path) {
                paths.push_back(path.get());
            }
        }
        g_strfreev(uris);
    }
    // The drop is reported as successful only when at least one path came out of it; the source is
    // never asked to delete its data.
    gtk_drag_finish(drag, !paths.empty(), FALSE, time);
    if (!paths.empty()) {
        // Exceptions from the host are swallowed because they must not unwind through GTK's C
        // signal emission.
        try {
            self->host_.on_window_event(self->label_, "drag-drop",
                                        {{"paths", paths}, {"position", {{"x", x}, {"y", y}}}});
        } catch (...) {
        }
    }
}

Status GtkShellWindow::show() {
    return act([&] { gtk_widget_show(window_); });
}

Status GtkShellWindow::hide() {
    return act([&] { gtk_widget_hide(window_); });
}

Status GtkShellWindow::unminimize() {
    return act([&] { gtk_window_deiconify(gtk_window()); });
}

Status GtkShellWindow::set_focus() {
    return act([&] { gtk_window_present_with_time(gtk_window(), gtk_get_current_event_time()); });
}

Result<bool> GtkShellWindow::is_fullscreen() {
    return query<bool>([&]() -> Result<bool> {
        // state_ only fills in from window-state events, which need a realized window, so before
        // that the answer is an error rather than a false false.
        if (!gtk_widget_get_realized(window_)) {
            return Error{"the window state is not known yet"};
        }
        return (state_ & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    });
}

Status GtkShellWindow::set_fullscreen(bool fullscreen) {
    return act([&] {
        if (fullscreen) {
            gtk_window_fullscreen(gtk_window());
        } else {
            gtk_window_unfullscreen(gtk_window());
        }
    });
}

Status GtkShellWindow::close() {
    return act([&] { gtk_widget_destroy(window_); });
}

Status GtkShellWindow::eval_script(std::string_view script) {
    return act([&] {
        if (!document_loaded_) {
            // Until the first navigation has loaded, the view holds an empty placeholder
            // document that the navigation throws away, and a script run there would be lost:
            // hold it for the first real document instead.
            pending_scripts_.emplace_back(script);
            return;
        }
        webkit_web_view_evaluate_javascript(web_view_, script.data(),
                                            static_cast<gssize>(script.size()), nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
    });
}

Result<std::string> GtkShellWindow::title() {
    return query<std::string>([&]() -> Result<std::string> {
        const char* title = gtk_window_get_title(gtk_window());
        // A window with no title set answers with an empty string.
        return std::string(title ? title : "");
    });
}

Status GtkShellWindow::set_title(std::string_view title) {
    return act([&] { gtk_window_set_title(gtk_window(), std::string(title).c_str()); });
}

Status GtkShellWindow::minimize() {
    return act([&] { gtk_window_iconify(gtk_window()); });
}

Status GtkShellWindow::maximize() {
    return act([&] { gtk_window_maximize(gtk_window()); });
}

Status GtkShellWindow::unmaximize() {
    return act([&] { gtk_window_unmaximize(gtk_window()); });
}

Result<bool> GtkShellWindow::is_maximized() {
    return query<bool>(
        [&]() -> Result<bool> { return gtk_window_is_maximized(gtk_window()) != FALSE; });
}

Result<bool> GtkShellWindow::is_minimized() {
    return query<bool>(
        [&]() -> Result<bool> { return (state_ & GDK_WINDOW_STATE_ICONIFIED) != 0; });
}

Result<bool> GtkShellWindow::is_visible() {
    return query<bool>([&]() -> Result<bool> { return gtk_widget_get_visible(window_) != FALSE; });
}

Result<bool> GtkShellWindow::is_focused() {
    return query<bool>(
        [&]() -> Result<bool> { return gtk_window_is_active(gtk_window()) != FALSE; });
}

Result<double> GtkShellWindow::scale_factor() {
    return query<double>([&]() -> Result<double> {
        // GTK reports an integer factor, so this is always a whole number such as 1.0 or 2.0.
        return static_cast<double>(gtk_widget_get_scale_factor(window_));
    });
}

Result<Size> GtkShellWindow::inner_size() {
    return query<Size>([&]() -> Result<Size> {
        GtkAllocation allocation{};
        // The web view's allocation excludes the menu bar, matching the client-area sizes create
        // sets.
        gtk_widget_get_allocation(GTK_WIDGET(web_view_), &allocation);
        return Size{static_cast<double>(allocation.width), static_cast<double>(allocation.height)};
    });
}

Result<Size> GtkShellWindow::outer_size() {
    return query<Size>([&]() -> Result<Size> {
        auto frame = frame_extents();
        if (!frame) {
            return frame.error();
        }
        return Size{static_cast<double>(frame->width), static_cast<double>(frame->height)};
    });
}

Result<Point> GtkShellWindow::inner_position() {
    return query<Point>([&]() -> Result<Point> {
        GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(web_view_));
        if (!gdk_window) {
            return Error{"the window is not realized"};
        }
        int x = 0;
        int y = 0;
        // Gives the view's origin in root-window coordinates.
        gdk_window_get_origin(gdk_window, &x, &y);
        return Point{static_cast<double>(x), static_cast<double>(y)};
    });
}

Result<Point> GtkShellWindow::outer_position() {
    return query<Point>([&]() -> Result<Point> {
        auto frame = frame_extents();
        if (!frame) {
            return frame.error();
        }
        return Point{static_cast<double>(frame->x), static_cast<double>(frame->y)};
    });
}

// The extents include the window manager's decorations, which is why the outer size and position
// use them; before realization there is no GdkWindow and the answer is an error.
Result<GdkRectangle> GtkShellWindow::frame_extents() const {
    GdkWindow* gdk_window = gtk_widget_get_window(window_);
    if (!gdk_window) {
        return Error{"the window is not realized"};
    }
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk_window, &frame);
    return frame;
}

}  // namespace shell::gtk
