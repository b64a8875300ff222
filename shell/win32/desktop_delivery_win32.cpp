// Delivery on Windows: an address goes to the system's default handler with ShellExecuteExW,
// as the file to open, never as part of a command line; a notification is a balloon of the
// application's notification-area icon.

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "services/desktop_delivery.hpp"
#include "win32/notification_area.hpp"
#include "win32/wide_text.hpp"

namespace shell::services {
namespace {

Status launch_default_handler(const std::string& address) {
    auto wide = win32::to_wide(address);
    if (!wide) {
        return wide.error();
    }
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // No error dialogs of the system's: the page learns of a failure from its promise.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = wide->c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) {
        return Error{"no program opens this address (error " + std::to_string(GetLastError()) +
                     ")"};
    }
    return success();
}

}  // namespace

void open_with_default_handler(const std::string& address, Delivered done) {
    done(launch_default_handler(address));
}

void show_desktop_notification(const DesktopNotification& notification, Delivered done) {
    done(win32::show_balloon(notification.title, notification.body));
}

}  // namespace shell::services
