// The "path" page service on Windows: path arithmetic on Windows paths (drive letters, UNC
// names, both separators) with std::filesystem, the user's folders from the known-folder API.

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/builtin_services.hpp"
#include "core/service_args.hpp"
#include "win32/wide_text.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Going through UTF-16 gives the path its native wide form; text that is not valid UTF-8 yields
// to_wide's error.
Result<fs::path> to_path(const std::string& text) {
    auto wide = win32::to_wide(text);
    if (!wide) {
        return wide.error();
    }
    return fs::path(*wide);
}

// A path that cannot be converted back comes out as an empty string, not an error.
std::string to_text(const fs::path& path) {
    return win32::to_utf8(path.native()).value_or(std::string());
}

// "." and ".." folded away without touching the file system; a relative path stays relative.
std::string normalize_path(const fs::path& path) {
    if (path.empty()) {
        return ".";
    }
    // For example "a\.\b\..\c" becomes "a\c", and "..\x" keeps its leading "..".
    fs::path normal = path.lexically_normal();
    std::string text = to_text(normal);
    // lexically_normal keeps a trailing separator ("a\b\") where the other platforms' answer
    // has none; the root ("C:\") keeps its own.
    while (text.size() > 1 && (text.back() == '\\' || text.back() == '/') &&
           fs::path(text).has_relative_path()) {
        text.pop_back();
    }
    // A path that folds away completely, such as "a\..", gives ".".
    return text.empty() ? "." : text;
}

// The last component, trailing separators aside.
fs::path without_trailing_separators(fs::path path) {
    // "C:\dir\" has an empty filename, so it becomes "C:\dir"; a root such as "C:\" has no
    // relative path and stops the loop.
    while (!path.empty() && path.has_relative_path() && path.filename().empty()) {
        path = path.parent_path();
    }
    return path;
}

// raw is freed on every path, including failure, where it may still be null. A failed lookup or
// text that cannot be converted gives nullopt.
std::optional<std::string> known_folder(REFKNOWNFOLDERID id) {
    PWSTR raw = nullptr;
    const HRESULT hr = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw);
    std::optional<std::string> folder;
    if (SUCCEEDED(hr) && raw) {
        if (auto text = win32::to_utf8(raw)) {
            folder = std::move(text).value();
        }
    }
    CoTaskMemFree(raw);
    return folder;
}

// Outer nullopt: no such directory name. Inner nullopt: not set up for this user.
std::optional<std::optional<std::string>> special_directory(std::string_view name) {
    struct Entry {
        std::string_view name;
        const KNOWNFOLDERID* id;
    };
    // "config" and "data" both name the roaming application data folder, while "cache" names the
    // local one.
    static const Entry kKnown[] = {
        {"desktop", &FOLDERID_Desktop},       {"document", &FOLDERID_Documents},
        {"download", &FOLDERID_Downloads},    {"audio", &FOLDERID_Music},
        {"picture", &FOLDERID_Pictures},      {"public", &FOLDERID_Public},
        {"template", &FOLDERID_Templates},    {"video", &FOLDERID_Videos},
        {"home", &FOLDERID_Profile},          {"cache", &FOLDERID_LocalAppData},
        {"config", &FOLDERID_RoamingAppData}, {"data", &FOLDERID_RoamingAppData},
    };
    for (const Entry& entry : kKnown) {
        if (entry.name == name) {
            return known_folder(*entry.id);
        }
    }
    if (name == "runtime") {
        return std::optional<std::string>();  // Windows has no per-session runtime folder
    }
    if (name == "temp") {
        wchar_t buffer[MAX_PATH + 1];
        // GetTempPathW returns the length without the terminator, or the size needed when the
        // buffer is too small, so a length above MAX_PATH counts as not set up. The returned
        // folder ends in a backslash, which normalize_path removes.
        const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
        if (length == 0 || length > MAX_PATH) {
            return std::optional<std::string>();
        }
        return std::optional<std::string>(normalize_path(fs::path(std::wstring(buffer, length))));
    }
    return std::nullopt;
}

// args must be an object whose "paths" is a non-empty array of strings; the first bad entry
// rejects the whole call.
Result<std::vector<fs::path>> path_list(const nlohmann::json& args, std::string_view op) {
    const nlohmann::json* paths =
        args.is_object() && args.contains("paths") ? &args.at("paths") : nullptr;
    if (!paths || !paths->is_array() || paths->empty()) {
        return Error{"path." + std::string(op) + ": argument 'paths' must be a non-empty array"};
    }
    std::vector<fs::path> out;
    for (const nlohmann::json& each : *paths) {
        if (!each.is_string()) {
            return Error{"path." + std::string(op) + ": every entry of 'paths' must be a string"};
        }
        auto path = to_path(each.get<std::string>());
        if (!path) {
            return Error{"path." + std::string(op) + ": " + path.error().message};
        }
        out.push_back(std::move(path).value());
    }
    return out;
}

// An absolute entry replaces everything before it, so "a" then "C:\b" gives "C:\b".
fs::path join_paths(const std::vector<fs::path>& paths) {
    fs::path joined;
    for (const fs::path& each : paths) {
        joined /= each;
    }
    return joined;
}

class PathService final : public PageService {
  public:
    std::string_view name() const override { return "path"; }

    // Returns false only for an operation it does not know; every known operation gets a resolve
    // or a reject and returns true.
    bool handle(ShellApp&, ServiceCall& call) override {
        const std::string& op = call.operation;
        if (op == "join" || op == "resolve") {
            auto paths = path_list(call.args, op);
            if (!paths) {
                call.reply.reject(paths.error().message);
            } else if (op == "join") {
                call.reply.resolve(normalize_path(join_paths(*paths)));
            } else {
                // fs::absolute resolves against the current directory; if that fails, the reply is
                // the joined path as given, normalized.
                std::error_code error;
                const fs::path absolute = fs::absolute(join_paths(*paths), error);
                call.reply.resolve(normalize_path(error ? join_paths(*paths) : absolute));
            }
            return true;
        }
        if (op == "resolve_directory") {
            auto directory = text_argument(call.args, "path.resolve_directory", "directory");
            auto rest = optional_text_argument(call.args, "path.resolve_directory", "path");
            if (!directory || !rest) {
                call.reply.reject(!directory ? directory.error().message : rest.error().message);
                return true;
            }
            // Three outcomes: an unknown name is rejected, a known folder missing for this user is
            // rejected with another message, and otherwise the folder is resolved.
            auto base = special_directory(*directory);
            if (!base) {
                call.reply.reject("path.resolve_directory: unknown directory '" + *directory + "'");
            } else if (!*base) {
                call.reply.reject("path.resolve_directory: the " + *directory +
                                  " directory is not set up for this user");
            } else if (!rest->has_value()) {
                call.reply.resolve(**base);
            } else {
                auto base_path = to_path(**base);
                auto rest_path = to_path(**rest);
                if (!base_path || !rest_path) {
                    call.reply.reject("path.resolve_directory: the path is not valid UTF-8");
                } else {
                    // Unlike join, the result is not normalized, so ".." in the rest stays in the
                    // text.
                    call.reply.resolve(to_text(*base_path / *rest_path));
                }
            }
            return true;
        }
        if (op != "basename" && op != "dirname" && op != "extname" && op != "is_absolute" &&
            op != "normalize") {
            return false;
        }
        auto text = text_argument(call.args, "path." + op, "path");
        if (!text) {
            call.reply.reject(text.error().message);
            return true;
        }
        auto path = to_path(*text);
        if (!path) {
            call.reply.reject("path." + op + ": " + path.error().message);
            return true;
        }
        // Computed once for basename, dirname and extname: "C:\dir\file.txt\" becomes
        // "C:\dir\file.txt".
        const fs::path last = without_trailing_separators(*path);
        if (op == "basename") {
            // A root such as "C:\" has no filename, so the root itself is returned.
            call.reply.resolve(last.has_filename() ? to_text(last.filename()) : to_text(last));
        } else if (op == "dirname") {
            // "file.txt" has an empty parent, so the reply is "."; a root is its own dirname.
            const fs::path parent = last.has_filename() ? last.parent_path() : last;
            call.reply.resolve(parent.empty() ? "." : to_text(parent));
        } else if (op == "is_absolute") {
            // On Windows a path needs both a drive or UNC name and a root separator: "C:\x" is
            // absolute, "\x" and "C:x" are not.
            call.reply.resolve(path->is_absolute());
        } else if (op == "normalize") {
            call.reply.resolve(normalize_path(*path));
        } else {
            // The text after the last dot of the last component; none for ".profile".
            const std::string base = to_text(last.filename());
            // "archive.tar.gz" gives "gz", ".profile" has its only dot at 0 and is rejected, and
            // "name." gives an empty extension.
            const auto dot = base.rfind('.');
            if (dot == std::string::npos || dot == 0) {
                call.reply.reject("path.extname: '" + *text + "' has no extension");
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
