#pragma once
// Where the Downloads command points the Windows file manager, as plain text rules so that
// every platform's tests reach them. Texts are UTF-16, as the Windows environment gives them.

#include <optional>
#include <string>
#include <string_view>

namespace varnelo::downloads {

inline constexpr std::u16string_view kProfileVariable = u"USERPROFILE";
inline constexpr std::u16string_view kFallbackHome = u"C:\\Users\\Public";
inline constexpr std::u16string_view kDownloadsSuffix = u"\\Downloads";
inline constexpr std::u16string_view kFileManager = u"explorer";

// Whether every surrogate of the text is paired, so that it converts to Unicode text.
bool is_valid_utf16(std::u16string_view text);

// The home folder for a USERPROFILE that is absent (nullopt) or holds this value: the value
// itself, even when empty, unless it is absent or not valid Unicode.
std::u16string home_folder(const std::optional<std::u16string>& profile);

// Home folder followed by "\Downloads", by plain concatenation.
std::u16string downloads_folder(std::u16string_view home);

// One argument as the Windows C runtime splits a command line back into arguments.
std::u16string quote_argument(std::u16string_view argument);

// The command line that starts the file manager with the folder as its only argument.
std::u16string file_manager_command_line(std::u16string_view folder);

}  // namespace varnelo::downloads
