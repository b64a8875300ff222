// The Downloads folder on Windows: USERPROFILE + "\Downloads", shown by "explorer".

#include <windows.h>

#include <optional>
#include <string>

#include "downloads/open_folder.hpp"
#include "downloads/windows_folder_rules.hpp"

namespace varnelo::downloads {
namespace {

std::optional<std::u16string> read_profile_variable() {
    const auto* name = reinterpret_cast<const wchar_t*>(kProfileVariable.data());
    SetLastError(ERROR_SUCCESS);
    const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0) {
        // 0 means absent, or present and empty: only the last error tells them apart.
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
            return std::nullopt;
        }
        return std::u16string();
    }
    std::wstring value(needed, L'\0');
    const DWORD written = GetEnvironmentVariableW(name, value.data(), needed);
    if (written == 0 || written >= needed) {
        return std::nullopt;
    }
    value.resize(written);
    return std::u16string(value.begin(), value.end());
}

}  // namespace

void open_downloads_folder() {
    const std::u16string folder = downloads_folder(home_folder(read_profile_variable()));
    std::u16string command_line = file_manager_command_line(folder);
    std::wstring mutable_line(command_line.begin(), command_line.end());

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // No application name: the ordinary search for "explorer" finds the file manager. The
    // child inherits the standard handles as they are; no pipes.
    if (CreateProcessW(nullptr, mutable_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

}  // namespace varnelo::downloads
