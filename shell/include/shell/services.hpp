#pragma once
// The two page services the application may register: opening addresses with the desktop's
// default handler, and desktop notifications. Each comes with its section of the page-global
// API object, which the application lists among its page-global scripts.

#include <memory>
#include <string_view>

#include "shell/service.hpp"

namespace shell {

// Service "shell": only `open` ({"address": text}). The address must pass
// address_may_be_opened; it goes to the desktop's default handler as one argument, never
// through a shell. Its document script makes new-window links open that way.
std::unique_ptr<PageService> make_shell_access_service();
std::string_view shell_access_api_section();

// The default check an address must pass before it is opened: it starts with "mailto:",
// "tel:", "http://" or "https://", then a word character, then at least one more character.
bool address_may_be_opened(std::string_view address);

// Service "notification": `notify` ({"options": {"title": text, "body": text?}}),
// `request_permission` (always "granted") and `is_permission_granted` (always true). Its
// document script puts a Notification constructor backed by the service into every page.
std::unique_ptr<PageService> make_notification_service();
std::string_view notification_api_section();

}  // namespace shell
