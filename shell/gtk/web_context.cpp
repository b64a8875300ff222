#include "gtk/web_context.hpp"

#include <glib/gstdio.h>

namespace shell::gtk {
namespace {

std::string join_path(const char* base, const std::string& name) {
    glib::GCharPtr path(g_build_filename(base, name.c_str(), nullptr));
    return path.get();
}

}  // namespace

Result<WebContext> WebContext::create(const std::string& profile_name,
                                      const PlatformOptions& options) {
    if (profile_name.empty() || profile_name.find('/') != std::string::npos ||
        profile_name == "." || profile_name == "..") {
        return Error{"the profile name '" + profile_name + "' is not a plain folder name"};
    }
    // Named after the identifier rather than the executable, so renaming the binary keeps
    // the user signed in.
    const std::string data_dir = join_path(g_get_user_data_dir(), profile_name);
    const std::string cache_dir = join_path(g_get_user_cache_dir(), profile_name);
    if (g_mkdir_with_parents(data_dir.c_str(), 0700) != 0) {
        return Error{"cannot create the profile folder " + data_dir};
    }

    auto manager = glib::adopt(WEBKIT_WEBSITE_DATA_MANAGER(
        g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir.c_str(),
                     "base-cache-directory", cache_dir.c_str(), nullptr)));
    WebContext context;
    context.context_ = glib::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));

    // The engine keeps no cookies across runs unless told where to store them.
    const std::string cookie_file = join_path(data_dir.c_str(), "cookies.sqlite");
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager.get()), cookie_file.c_str(),
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

    if (options.pinned_cert_pem && options.pinned_cert_host) {
        GError* raw_error = nullptr;
        auto certificate = glib::adopt(
            g_tls_certificate_new_from_pem(options.pinned_cert_pem->c_str(), -1, &raw_error));
        glib::GErrorPtr error(raw_error);
        if (!certificate) {
            return Error{"the pinned certificate cannot be read: " + glib::error_text(error.get())};
        }
        // Trusted for this one host only; every other certificate check stays as it is.
        webkit_web_context_allow_tls_certificate_for_host(context.context_.get(), certificate.get(),
                                                          options.pinned_cert_host->c_str());
    }
    return context;
}

}  // namespace shell::gtk
