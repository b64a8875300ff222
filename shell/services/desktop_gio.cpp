#include <gio/gio.h>

#include "glib/gobject_ptr.hpp"
#include "shell/desktop.hpp"

namespace shell {
namespace {

void on_file_manager_launched(GObject* source, GAsyncResult* result, gpointer) {
    GError* raw_error = nullptr;
    g_app_info_launch_uris_finish(G_APP_INFO(source), result, &raw_error);
    glib::GErrorPtr error(raw_error);  // nobody to tell
}

}  // namespace

std::string user_download_folder() {
    if (const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) {
        return folder;
    }
    glib::GCharPtr fallback(g_build_filename(g_get_home_dir(), "Downloads", nullptr));
    return fallback.get();
}

void open_in_file_manager(const std::string& folder) {
    glib::GCharPtr uri(g_filename_to_uri(folder.c_str(), nullptr, nullptr));
    if (!uri) {
        return;
    }
    // The handler of folders, not of this path: a folder that does not exist yet still goes
    // to the file manager, which shows what it makes of it.
    auto file_manager = glib::adopt(g_app_info_get_default_for_type("inode/directory", FALSE));
    if (!file_manager) {
        return;
    }
    GList uris{uri.get(), nullptr, nullptr};
    g_app_info_launch_uris_async(file_manager.get(), &uris, nullptr, nullptr,
                                 &on_file_manager_launched, nullptr);
}

}  // namespace shell
