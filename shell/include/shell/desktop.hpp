#pragma once
// The desktop's own folders and programs.

#include <string>

namespace shell {

// The user's download folder as the desktop configures it, else the home folder's
// "Downloads".
std::string user_download_folder();

// Shows the folder in the desktop's default file manager, without a shell and without
// waiting; a launch that fails is dropped.
void open_in_file_manager(const std::string& folder);

}  // namespace shell
