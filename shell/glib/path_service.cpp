// The "path" page service on GLib's path functions.

#include <glib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/builtin_services.hpp"
#include "core/service_args.hpp"
#include "glib/gobject_ptr.hpp"

namespace shell {
namespace {

// Takes ownership of GLib-allocated text and frees it with g_free. Null becomes an empty string.
std::string take(gchar* text) {
    glib::GCharPtr owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

// "." and ".." folded away without touching the file system; a relative path stays relative.
std::string normalize_path(const std::string& path) {
    // An empty path normalizes to the current directory.
    if (path.empty()) {
        return ".";
    }
    // Absolute paths are canonicalized by GLib against "/", e.g. "/a/./b/../c" gives "/a/c".
    if (g_path_is_absolute(path.c_str())) {
        return take(g_canonicalize_filename(path.c_str(), "/"));
    }
    // Relative paths are split on the separator, and empty and "." parts are dropped. ".." removes
    // the previous real part, but is kept when nothing precedes it or the previous part is also
    // "..". For example, "a/../../b/./c" gives [] after "a/..", then [".."], and ends as "../b/c".
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= lets the text after the last separator be taken. end is clamped to size() when no
    // separator remains, so start then passes the end and the loop stops.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(G_DIR_SEPARATOR, start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& part : parts) {
        out += out.empty() ? part : G_DIR_SEPARATOR_S + part;
    }
    // A path that folds away completely, such as "a/..", gives ".".
    return out.empty() ? "." : out;
}

// Maps a directory name to GLib's per-user location. An outer nullopt means the name is unknown,
// while a contained null pointer means GLib has no such directory for this user; handle reports
// the two cases with different messages. The strings returned are owned by GLib and are not freed
// here.
std::optional<const char*> special_directory(std::string_view name) {
    struct Entry {
        std::string_view name;
        GUserDirectory directory;
    };
    static constexpr Entry kSpecial[] = {
        {"desktop", G_USER_DIRECTORY_DESKTOP},    {"document", G_USER_DIRECTORY_DOCUMENTS},
        {"download", G_USER_DIRECTORY_DOWNLOAD},  {"audio", G_USER_DIRECTORY_MUSIC},
        {"picture", G_USER_DIRECTORY_PICTURES},   {"public", G_USER_DIRECTORY_PUBLIC_SHARE},
        {"template", G_USER_DIRECTORY_TEMPLATES}, {"video", G_USER_DIRECTORY_VIDEOS},
    };
    for (const Entry& entry : kSpecial) {
        if (entry.name == name) {
            return g_get_user_special_dir(entry.directory);
        }
    }
    if (name == "home") {
        return g_get_home_dir();
    }
    if (name == "cache") {
        return g_get_user_cache_dir();
    }
    if (name == "config") {
        return g_get_user_config_dir();
    }
    if (name == "data") {
        return g_get_user_data_dir();
    }
    if (name == "runtime") {
        return g_get_user_runtime_dir();
    }
    if (name == "temp") {
        return g_get_tmp_dir();
    }
    return std::nullopt;
}

// Requires args.paths to be a non-empty array of strings; the first non-string entry rejects the
// whole list.
Result<std::vector<std::string>> path_list(const nlohmann::json& args, std::string_view op) {
    const nlohmann::json* paths =
        args.is_object() && args.contains("paths") ? &args.at("paths") : nullptr;
    if (!paths || !paths->is_array() || paths->empty()) {
        return Error{"path." + std::string(op) + ": argument 'paths' must be a non-empty array"};
    }
    std::vector<std::string> out;
    for (const nlohmann::json& each : *paths) {
        if (!each.is_string()) {
            return Error{"path." + std::string(op) + ": every entry of 'paths' must be a string"};
        }
        out.push_back(each.get<std::string>());
    }
    return out;
}

// g_build_filenamev needs a null-terminated array. The pointers borrow from paths, which outlives
// the call. For example, {"a", "b"} gives "a/b".
std::string join_paths(const std::vector<std::string>& paths) {
    std::vector<const gchar*> raw;
    for (const std::string& each : paths) {
        raw.push_back(each.c_str());
    }
    raw.push_back(nullptr);
    return take(g_build_filenamev(const_cast<gchar**>(raw.data())));
}

class PathService final : public PageService {
  public:
    std::string_view name() const override { return "path"; }

    bool handle(ShellApp&, ServiceCall& call) override {
        const std::string& op = call.operation;
        // join only folds the result, so it may stay relative. resolve anchors it at the current
        // directory, e.g. with cwd /home/u, ["x", "../y"] gives "/home/u/y".
        if (op == "join" || op == "resolve") {
            auto paths = path_list(call.args, op);
            if (!paths) {
                call.reply.reject(paths.error().message);
            } else if (op == "join") {
                call.reply.resolve(normalize_path(join_paths(*paths)));
            } else {
                glib::GCharPtr cwd(g_get_current_dir());
                call.reply.resolve(
                    take(g_canonicalize_filename(join_paths(*paths).c_str(), cwd.get())));
            }
            return true;
        }
        if (op == "resolve_directory") {
            auto directory = text_argument(call.args, "path.resolve_directory", "directory");
            auto rest = optional_text_argument(call.args, "path.resolve_directory", "path");
            // Both arguments are read before either is checked; when both fail, the directory's
            // error is reported.
            if (!directory || !rest) {
                call.reply.reject(!directory ? directory.error().message : rest.error().message);
                return true;
            }
            auto base = special_directory(*directory);
            if (!base) {
                call.reply.reject("path.resolve_directory: unknown directory '" + *directory + "'");
            } else if (!*base) {
                call.reply.reject("path.resolve_directory: the " + *directory +
                                  " directory is not set up for this user");
            } else {
                // The optional path is appended to the base, e.g. "home" with "notes/a.txt" gives
                // the home directory followed by "/notes/a.txt".
                call.reply.resolve(rest->has_value() ? join_paths({*base, **rest})
                                                     : std::string(*base));
            }
            return true;
        }
        // The remaining operations all take one "path" argument; any other operation name is left
        // to other services by returning false.
        if (op != "basename" && op != "dirname" && op != "extname" && op != "is_absolute" &&
            op != "normalize") {
            return false;
        }
        auto path = text_argument(call.args, "path." + op, "path");
        if (!path) {
            call.reply.reject(path.error().message);
            return true;
        }
        if (op == "basename") {
            call.reply.resolve(take(g_path_get_basename(path->c_str())));
        } else if (op == "dirname") {
            call.reply.resolve(take(g_path_get_dirname(path->c_str())));
        } else if (op == "is_absolute") {
            // The gboolean is compared with FALSE so the reply carries a JSON boolean.
            call.reply.resolve(g_path_is_absolute(path->c_str()) != FALSE);
        } else if (op == "normalize") {
            call.reply.resolve(normalize_path(*path));
        } else {
            // The text after the last dot of the last component; none for ".profile".
            const std::string base = take(g_path_get_basename(path->c_str()));
            const auto dot = base.rfind('.');
            // A leading dot is the hidden-file case. "archive.tar.gz" gives "gz", and "name."
            // resolves with an empty string.
            if (dot == std::string::npos || dot == 0) {
                call.reply.reject("path.extname: '" + *path + "' has no extension");
            } else {
                call.reply.resolve(base.substr(dot + 1));
            }
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<PageService> make_path_service() {
    return std::make_unique<PathService>();
}

}  // namespace shell
