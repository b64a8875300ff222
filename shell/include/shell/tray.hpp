/*
 * Plain data for a notification-area icon. TrayIconSpec is what the application hands over to
 * create one: its pixels, menu items, tooltip and title. TrayEvent describes pointer activity on
 * the icon and reaches a TrayIconHandler together with the TrayIcon it happened on. The menu items
 * share their identifiers with the menu bar.
 */
#pragma once
// The notification-area icon.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/menu.hpp"

namespace shell {

class TrayIcon;

// Holds its own copy of the pixels, unlike Icon, which only references constant data.
struct OwnedIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
};

enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Down, Up };

struct Point {
    double x = 0, y = 0;
};
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
};

struct TrayEvent {
    enum class Kind { Click, DoubleClick, Enter, Move, Leave };
    Kind kind = Kind::Click;
    MouseButton button = MouseButton::Left;  // Click and DoubleClick only
    ButtonState state = ButtonState::Up;     // Click only
    Point position;
    Rect rect;
};

using TrayIconHandler = std::function<void(TrayIcon&, const TrayEvent&)>;

struct TrayIconSpec {
    std::optional<OwnedIcon> icon;
    std::vector<MenuItem> menu;
    bool menu_on_left_click = true;
    std::optional<std::string> tooltip;
    std::optional<std::string> title;
};

}  // namespace shell
