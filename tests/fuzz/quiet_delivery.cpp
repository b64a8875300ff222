// The fuzzer's desktop: every address "opens" and every notification "shows" without
// reaching a real handler, so fuzz inputs never start programs or pop up notifications.

#include "services/desktop_delivery.hpp"

namespace shell::services {

void open_with_default_handler(const std::string&, Delivered done) {
    done(success());
}

void show_desktop_notification(const DesktopNotification&, Delivered done) {
    done(success());
}

}  // namespace shell::services
