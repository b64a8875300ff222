/*
 * Describes what the main window's pages may call, in two views kept in step. The first is a
 * hard-coded table of granted operations per service. It yields the resolved "allowed" table,
 * which maps each "service.operation" name to a rule admitting only local documents in the window
 * labelled "main". The second is a permission catalogue derived from that same table plus extra
 * operations: it holds allow and deny entries per operation, a default set per service and a
 * "core:default" that gathers the core services' defaults. granted_permissions names the catalogue
 * identifiers meant to resolve to the first view.
 */
#include "config/page_permissions.hpp"

#include <string>

#include "shell/page_api.hpp"
#include "shell/services.hpp"

namespace varnelo {
namespace {

// One service and the operation names granted for it; the names are string literals, so the views
// never dangle.
struct ServiceOperations {
    std::string_view service;
    std::vector<std::string_view> operations;
};

// What the main window was granted, resolved: 109 operations.
const std::vector<ServiceOperations>& granted_operations() {
    // A function-local static: built on the first call with thread-safe initialisation, then
    // shared by reference with every caller.
    static const std::vector<ServiceOperations> kGranted = {
        {"app",
         {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "version",
          "shell_version"}},
        {"event", {"emit", "emit_to", "listen", "unlisten"}},
        {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
        {"menu",
         {"append",
          "create_default",
          "get",
          "insert",
          "is_checked",
          "is_enabled",
          "items",
          "new",
          "popup",
          "prepend",
          "remove",
          "remove_at",
          "set_accelerator",
          "set_as_app_menu",
          "set_as_help_menu_for_nsapp",
          "set_as_window_menu",
          "set_as_windows_menu_for_nsapp",
          "set_checked",
          "set_enabled",
          "set_icon",
          "set_text",
          "text"}},
        {"notification",
         {"batch", "cancel", "check_permissions", "create_channel", "delete_channel", "get_active",
          "get_pending", "is_permission_granted", "list_channels", "notify", "permission_state",
          "register_action_types", "register_listener", "remove_active", "request_permission",
          "show"}},
        {"path",
         {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
          "resolve_directory"}},
        {"resources", {"close"}},
        {"shell", {"open"}},
        {"tray",
         {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
          "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
          "set_visible"}},
        {"webview",
         {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
        {"window",
         {"available_monitors",
          "close",
          "current_monitor",
          "cursor_position",
          "get_all_windows",
          "inner_position",
          "inner_size",
          "internal_toggle_maximize",
          "is_always_on_top",
          "is_closable",
          "is_decorated",
          "is_enabled",
          "is_focused",
          "is_fullscreen",
          "is_maximizable",
          "is_maximized",
          "is_minimizable",
          "is_minimized",
          "is_resizable",
          "is_visible",
          "maximize",
          "minimize",
          "monitor_from_point",
          "outer_position",
          "outer_size",
          "primary_monitor",
          "scale_factor",
          "set_title",
          "theme",
          "title"}},
    };
    return kGranted;
}

// Every operation each service defines, and the part of it its default set allows. The
// default sets hold what a page may safely read or do without changing the desktop.
struct CatalogueService {
    std::string_view permission_prefix;  // "core:window" or "shell"
    // Service name as it appears in full operation names, "service.operation".
    std::string_view service;
    // Every operation the catalogue knows; each one gets an allow and a deny permission.
    std::vector<std::string_view> operations;
    // The operations whose allow permissions make up the service's ":default" entry.
    std::vector<std::string_view> defaults;
};

// Most services take the granted operations as both their catalogue and their defaults. app,
// webview and window add extra operations to the catalogue only. shell is listed by hand, with
// "open" as its sole default.
const std::vector<CatalogueService>& catalogue_services() {
    static const std::vector<CatalogueService> kServices = [] {
        const auto& granted = granted_operations();
        // Returns a copy of the service's operations; a service missing from the granted table
        // gives an empty list.
        auto ops = [&](std::string_view service) {
            for (const auto& entry : granted) {
                if (entry.service == service) {
                    return entry.operations;
                }
            }
            return std::vector<std::string_view>{};
        };
        // base is taken by value, so appending never changes the granted table it came from.
        auto with = [](std::vector<std::string_view> base,
                       std::initializer_list<std::string_view> more) {
            base.insert(base.end(), more.begin(), more.end());
            return base;
        };
        std::vector<std::string_view> window_defaults;
        for (std::string_view op : ops("window")) {
            // These four stay out of core:window:default, so core:default does not grant them;
            // granted_permissions lists their allow permissions one by one.
            if (op != "close" && op != "maximize" && op != "minimize" && op != "set_title") {
                window_defaults.push_back(op);
            }
        }
        return std::vector<CatalogueService>{
            {"core:app", "app", with(ops("app"), {"app_show", "app_hide", "set_app_theme"}),
             ops("app")},
            {"core:event", "event", ops("event"), ops("event")},
            {"core:image", "image", ops("image"), ops("image")},
            {"core:menu", "menu", ops("menu"), ops("menu")},
            {"core:path", "path", ops("path"), ops("path")},
            {"core:resources", "resources", ops("resources"), ops("resources")},
            {"core:tray", "tray", ops("tray"), ops("tray")},
            {"core:webview", "webview",
             with(ops("webview"), {"create_webview", "create_webview_window", "set_webview_focus",
                                   "set_webview_position", "set_webview_size", "set_webview_zoom",
                                   "webview_close", "reparent", "clear_all_browsing_data"}),
             ops("webview")},
            {"core:window", "window",
             with(ops("window"),
                  {"create", "center", "hide", "show", "set_focus", "set_fullscreen", "set_size",
                   "set_min_size", "set_max_size", "set_position", "set_resizable",
                   "set_decorations", "set_always_on_top", "set_icon", "set_theme",
                   "start_dragging", "unmaximize", "toggle_maximize", "destroy"}),
             window_defaults},
            {"notification", "notification", ops("notification"), ops("notification")},
            {"shell", "shell", {"open", "execute", "spawn", "stdin_write", "kill"}, {"open"}},
        };
    }();
    return kServices;
}

// For example, "set_title" becomes "set-title", the form used inside permission identifiers.
std::string dashed(std::string_view operation) {
    std::string text(operation);
    for (char& c : text) {
        if (c == '_') {
            c = '-';
        }
    }
    return text;
}

// For example, ("window", "set_title") gives "window.set_title", the key of both the allowed table
// and catalogue entries.
std::string full_name(std::string_view service, std::string_view operation) {
    return std::string(service) + "." + std::string(operation);
}

}  // namespace

// Each identifier is a key that make_page_permissions puts into the catalogue. The four window
// permissions are exactly the operations left out of core:window:default.
std::vector<std::string_view> granted_permissions() {
    return {"core:default",
            "core:window:allow-close",
            "core:window:allow-maximize",
            "core:window:allow-minimize",
            "core:window:allow-set-title",
            "notification:default",
            "shell:allow-open"};
}

shell::Acl make_page_permissions() {
    shell::Acl acl;
    // Local documents only, no remote URLs, any web view, and only the window whose label matches
    // "main".
    const shell::AclEntry own_pages_of_main_window{.local_documents = true,
                                                   .remote_urls = {},
                                                   .window_patterns = {"main"},
                                                   .webview_patterns = {}};
    // Each granted operation gets this one rule under its full name; operator[] creates the key on
    // first use.
    for (const auto& entry : granted_operations()) {
        for (std::string_view operation : entry.operations) {
            acl.allowed[full_name(entry.service, operation)].push_back(own_pages_of_main_window);
        }
    }

    // Collects the ":default" identifiers of services whose prefix starts with "core:", so
    // notification and shell stay outside it.
    shell::Permission core_default;
    for (const CatalogueService& service : catalogue_services()) {
        shell::Permission defaults;
        for (std::string_view operation : service.operations) {
            const std::string name = full_name(service.service, operation);
            const std::string prefix = std::string(service.permission_prefix);
            // For example, prefix "core:window" with "set_title" adds
            // "core:window:allow-set-title", which allows "window.set_title", and the matching
            // deny-set-title.
            acl.catalogue[prefix + ":allow-" + dashed(operation)].allow.push_back(name);
            acl.catalogue[prefix + ":deny-" + dashed(operation)].deny.push_back(name);
        }
        // Defaults hold allow identifiers, not operation names, so resolving them goes through the
        // catalogue entries above.
        for (std::string_view operation : service.defaults) {
            defaults.includes.push_back(std::string(service.permission_prefix) + ":allow-" +
                                        dashed(operation));
        }
        const std::string default_id = std::string(service.permission_prefix) + ":default";
        // Assignment replaces any earlier entry with the same identifier.
        acl.catalogue[default_id] = std::move(defaults);
        if (service.permission_prefix.starts_with("core:")) {
            core_default.includes.push_back(default_id);
        }
    }
    // Written after the loop, so it holds the defaults of every core service gathered above.
    acl.catalogue["core:default"] = std::move(core_default);
    return acl;
}

std::vector<std::string_view> page_global_scripts() {
    return {shell::page_api_script(), shell::notification_api_section(),
            shell::shell_access_api_section()};
}

}  // namespace varnelo
