// The Downloads folder on freedesktop.org desktops: the XDG download folder, shown by the
// desktop's default file manager.

#include "downloads/open_folder.hpp"
#include "shell/desktop.hpp"

namespace varnelo::downloads {

void open_downloads_folder() {
    shell::open_in_file_manager(shell::user_download_folder());
}

}  // namespace varnelo::downloads
