#pragma once
// What the page services need from the platform: hand an address to the desktop's default
// handler, show a notification. The services decide what may be opened or shown; these
// only deliver, and report the outcome once known (possibly later, on the event loop).

#include <functional>
#include <string>

#include "shell/result.hpp"

namespace shell::services {

using Delivered = std::function<void(Status)>;

// The address goes to the default handler as one argument, never through a shell.
void open_with_default_handler(const std::string& address, Delivered done);

struct DesktopNotification {
    std::string sender;  // the application's name
    std::string title;
    std::string body;
};

void show_desktop_notification(const DesktopNotification& notification, Delivered done);

}  // namespace shell::services
