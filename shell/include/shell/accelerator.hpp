#pragma once
// Accelerator texts of menu items, e.g. "CmdOrCtrl+Q", "Alt+Left", "F5": modifiers first,
// then one key, joined by "+", matched without regard to case.

#include <optional>
#include <string_view>

namespace shell {

enum class Modifier : unsigned {
    None = 0,
    Ctrl = 1u << 0,
    Alt = 1u << 1,
    Shift = 1u << 2,
    Super = 1u << 3,  // the logo key
};

constexpr Modifier operator|(Modifier a, Modifier b) {
    return static_cast<Modifier>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool has(Modifier set, Modifier m) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(m)) != 0;
}

// Keys of the main keyboard block; the numeric keypad has no names here on purpose, so an
// accelerator never fires from it.
enum class NamedKey {
    None,  // the key is a character, see Accelerator::character
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    F16,
    F17,
    F18,
    F19,
    F20,
    F21,
    F22,
    F23,
    F24,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Backspace,
    Tab,
    Enter,
    Escape,
    Space,
};

struct Accelerator {
    Modifier modifiers = Modifier::None;
    NamedKey named = NamedKey::None;
    // For character keys: the unshifted character printed on the main keyboard's key,
    // letters in lower case ('a'..'z', '0'..'9', '=', '-', ...); 0 for named keys.
    char character = 0;

    friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

// "CmdOrCtrl" means Ctrl on this platform family. Returns nullopt for anything that does not
// parse: unknown names, a modifier after the key, a repeated modifier, no key, blanks.
std::optional<Accelerator> parse_accelerator(std::string_view text);

}  // namespace shell
