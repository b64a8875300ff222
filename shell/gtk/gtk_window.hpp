#pragma once
// A top-level GTK window holding one WebKit web view (and, above it, the menu bar).

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "gtk/page_relay.hpp"

#include "shell/backend.hpp"
#include "shell/window.hpp"

namespace shell::gtk {

class GtkShellWindow final : public Window {
  public:
    // The window is shown (if the definition says so) by the time this returns.
    static Result<std::unique_ptr<GtkShellWindow>> create(const WindowSpec& definition,
                                                          const WebViewSetup& setup,
                                                          WebKitWebContext* context,
                                                          BackendHost& host);
    ~GtkShellWindow() override;
    GtkShellWindow(const GtkShellWindow&) = delete;
    GtkShellWindow& operator=(const GtkShellWindow&) = delete;

    const std::string& label() const override { return label_; }
    Status show() override;
    Status hide() override;
    Status unminimize() override;
    Status set_focus() override;
    Result<bool> is_fullscreen() override;
    Status set_fullscreen(bool fullscreen) override;
    Status close() override;
    Status eval_script(std::string_view script) override;

    Result<std::string> title() override;
    Status set_title(std::string_view title) override;
    Status minimize() override;
    Status maximize() override;
    Status unmaximize() override;
    Result<bool> is_maximized() override;
    Result<bool> is_minimized() override;
    Result<bool> is_visible() override;
    Result<bool> is_focused() override;
    Result<double> scale_factor() override;
    Result<Size> inner_size() override;
    Result<Size> outer_size() override;
    Result<Point> inner_position() override;
    Result<Point> outer_position() override;

    // Backend-internal: the pieces other GTK parts attach to.
    GtkWindow* gtk_window() const { return GTK_WINDOW(window_); }
    WebKitWebView* web_view() const { return web_view_; }
    // Puts a menu bar above the web view, replacing an earlier one; the window grows so the
    // web view keeps its size. The window carries `accels` (the bar's accelerators) from now on.
    void attach_menu_bar(GtkWidget* menu_bar, GtkAccelGroup* accels = nullptr);
    // The shell window a GTK window belongs to, if any.
    static GtkShellWindow* from_gtk_window(GtkWindow* window);

    GtkShellWindow(std::string label, BackendHost& host) : label_(std::move(label)), host_(host) {}

  private:
    Status require_alive() const;
    // Runs an operation on a live window; a destroyed one answers with an error.
    template <class F>
    Status act(F&& operation) {
        if (auto alive = require_alive(); !alive) {
            return alive;
        }
        operation();
        return success();
    }
    template <class T, class F>
    Result<T> query(F&& question) {
        if (auto alive = require_alive(); !alive) {
            return alive.error();
        }
        return question();
    }
    Result<GdkRectangle> frame_extents() const;
    void centre_on_primary_monitor();

    static void on_destroy(GtkWidget*, gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
    static gboolean on_first_configure(GtkWidget*, GdkEvent*, gpointer self);
    static void on_drag_data_received(GtkWidget*, GdkDragContext* drag, gint, gint,
                                      GtkSelectionData* data, guint, guint time, gpointer self);

    std::string label_;
    BackendHost& host_;
    GtkWidget* window_ = nullptr;  // owned by GTK's list of toplevels; destroyed by us
    GtkWidget* box_ = nullptr;
    WebKitWebView* web_view_ = nullptr;
    GdkWindowState state_ = static_cast<GdkWindowState>(0);
    bool destroyed_ = false;
    bool centre_pending_ = false;
    int centre_height_ = 0;  // the height the window is centred for
    gulong configure_handler_ = 0;
    std::unique_ptr<PageRelay> relay_;
    GtkWidget* menu_bar_ = nullptr;         // owned by box_
    GtkAccelGroup* menu_accels_ = nullptr;  // referenced by window_ while attached
    // Scripts handed over before the first document has loaded, in order.
    std::vector<std::string> pending_scripts_;
    bool document_loaded_ = false;
};

}  // namespace shell::gtk
