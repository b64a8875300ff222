// varnelo-bundle-mark: writes the installer kind into a built executable's bundle mark.
//
//   varnelo-bundle-mark FILE CODE     rewrite the mark's text with CODE (DEB, RPM, APP, MSI, NSS)
//   varnelo-bundle-mark --print FILE  print the mark's current text
//
// A file whose mark cannot be found or is malformed is refused and left untouched.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "locate_mark.hpp"
#include "patch_file.hpp"
#include "shell/bundle_mark.hpp"

namespace {

constexpr int kRefused = 1;
constexpr int kUsage = 2;

int usage() {
    std::fputs(
        "usage: varnelo-bundle-mark FILE CODE     (CODE: DEB, RPM, APP, MSI or NSS)\n"
        "       varnelo-bundle-mark --print FILE\n",
        stderr);
    return kUsage;
}

int refuse(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "varnelo-bundle-mark: %s: %s\n", file.c_str(), reason.c_str());
    return kRefused;
}

int run(int argc, char** argv) {
    if (argc != 3) {
        return usage();
    }
    const bool print = std::string_view(argv[1]) == "--print";
    const std::string file = print ? argv[2] : argv[1];
    const std::string_view code = print ? std::string_view() : std::string_view(argv[2]);
    if (!print && !shell::bundle_type_from_mark(code.data(), code.size())) {
        std::fprintf(stderr, "varnelo-bundle-mark: unknown code '%s'\n", argv[2]);
        return usage();
    }

    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(file, error);
    if (error) {
        return refuse(file, error.message());
    }
    auto bytes = bundle_mark::read_whole_file(path);
    if (!bytes) {
        return refuse(file, bytes.error().message);
    }
    const auto mark = bundle_mark::locate_mark(*bytes);
    if (!mark) {
        return refuse(file, mark.error().message);
    }
    auto text = bytes->begin() + static_cast<std::ptrdiff_t>(mark->text_offset);
    if (print) {
        std::printf("%.3s\n", reinterpret_cast<const char*>(&*text));
        return 0;
    }
    if (std::string_view(reinterpret_cast<const char*>(&*text), 3) == code) {
        return 0;
    }
    std::copy(code.begin(), code.end(), text);
    if (auto replaced = bundle_mark::replace_file(path, *bytes); !replaced) {
        return refuse(file, replaced.error().message);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "varnelo-bundle-mark: %s\n", e.what());
        return kRefused;
    }
}
