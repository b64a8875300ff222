#include "app/setup_step.hpp"

#include "config/main_window.hpp"
#include "downloads/download_notice_script.hpp"
#include "menu/app_menu.hpp"
#include "menu/page_script.hpp"
#include "tray/tray_menu.hpp"

namespace varnelo {

shell::Status run_setup_step(shell::ShellApp& app) {
    if (auto status = install_app_menu(app); !status) {
        return status;
    }
    if (auto status = install_tray(app); !status) {
        return status;
    }
    // Once per run, in the document the main window shows first; later documents never get it.
    if (shell::Window* main = app.window(kMainWindowLabel)) {
        (void)eval_page_script(*main, DownloadNoticeScript);
    }
    return shell::success();
}

}  // namespace varnelo
