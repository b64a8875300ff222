/*
 * Turns the shell's menu data into Win32 menus and an accelerator table that agree with each
 * other. MenuCommands gives each text identifier a number from 100 upward and remembers it both
 * ways, so the menu bar, popup menus and the accelerator table built with one MenuCommands all
 * report the same number for the same item. Accelerator texts are parsed, mapped to virtual keys
 * and shown after a tab in the item's label. An accelerator without a Windows key is dropped from
 * both label and table, while any other failure returns the first error met.
 */
#include "win32/menu_win32.hpp"

#include <array>
#include <cctype>
#include <utility>

#include "win32/wide_text.hpp"

namespace shell::win32 {
namespace {

// One named key with its virtual key and the text menus show for it; function keys are not listed,
// they are computed.
struct NamedVirtualKey {
    NamedKey key;
    WORD vk;
    const char* text;
};

// Searched linearly; a NamedKey missing from this table gets no virtual key, and no key name in
// its display text.
constexpr std::array<NamedVirtualKey, 15> kNamedKeys{{
    {NamedKey::Left, VK_LEFT, "Left"},
    {NamedKey::Right, VK_RIGHT, "Right"},
    {NamedKey::Up, VK_UP, "Up"},
    {NamedKey::Down, VK_DOWN, "Down"},
    {NamedKey::Home, VK_HOME, "Home"},
    {NamedKey::End, VK_END, "End"},
    {NamedKey::PageUp, VK_PRIOR, "PgUp"},
    {NamedKey::PageDown, VK_NEXT, "PgDn"},
    {NamedKey::Insert, VK_INSERT, "Ins"},
    {NamedKey::Delete, VK_DELETE, "Del"},
    {NamedKey::Backspace, VK_BACK, "Backspace"},
    {NamedKey::Tab, VK_TAB, "Tab"},
    {NamedKey::Enter, VK_RETURN, "Enter"},
    {NamedKey::Escape, VK_ESCAPE, "Esc"},
    {NamedKey::Space, VK_SPACE, "Space"},
}};

// Punctuation keys of the main keyboard by their unshifted character (US layout, which the
// VK_OEM_ names describe). The keypad's keys have virtual keys of their own (VK_ADD,
// VK_SUBTRACT, VK_NUMPAD0, ...), so an accelerator of the main keyboard never fires there.
constexpr std::array<std::pair<char, WORD>, 11> kPunctuationKeys{{
    {'=', VK_OEM_PLUS},
    {'-', VK_OEM_MINUS},
    {',', VK_OEM_COMMA},
    {'.', VK_OEM_PERIOD},
    {';', VK_OEM_1},
    {'/', VK_OEM_2},
    {'`', VK_OEM_3},
    {'[', VK_OEM_4},
    {'\\', VK_OEM_5},
    {']', VK_OEM_6},
    {'\'', VK_OEM_7},
}};

// Relies on F1 to F24 being consecutive enum values.
bool is_function_key(NamedKey key) {
    return key >= NamedKey::F1 && key <= NamedKey::F24;
}
// F1 gives 1, F5 gives 5; since VK_F1 to VK_F24 are consecutive too, virtual_key turns F5 into
// VK_F1 + 4, which is VK_F5.
int function_key_number(NamedKey key) {
    return static_cast<int>(key) - static_cast<int>(NamedKey::F1) + 1;
}

// A letter's virtual key is its uppercase ASCII code and a digit's is its own code, so 'q' gives
// 'Q'. Only lowercase letters and digits map directly; anything else must be in kPunctuationKeys
// or gets no key.
std::optional<WORD> virtual_key(const Accelerator& accelerator) {
    if (accelerator.named == NamedKey::None) {
        const char c = accelerator.character;
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            return static_cast<WORD>(std::toupper(static_cast<unsigned char>(c)));
        }
        for (const auto& [character, vk] : kPunctuationKeys) {
            if (character == c) {
                return vk;
            }
        }
        return std::nullopt;
    }
    if (is_function_key(accelerator.named)) {
        return static_cast<WORD>(VK_F1 + function_key_number(accelerator.named) - 1);
    }
    for (const auto& named : kNamedKeys) {
        if (named.key == accelerator.named) {
            return named.vk;
        }
    }
    return std::nullopt;
}

// Menus take '&' as the access-key marker; labels carry none, so a literal '&' is doubled.
std::string escape_label(std::string_view label) {
    // For example "Save & Quit" becomes "Save && Quit", which the menu shows with a single
    // ampersand.
    std::string escaped;
    for (char c : label) {
        escaped += c;
        if (c == '&') {
            escaped += '&';
        }
    }
    return escaped;
}

// to_accel is called with command 0 only to learn whether Windows has a key for it, so a label
// shows accelerator text exactly when build_accelerator_table will add an entry for it.
std::optional<Accelerator> usable_accelerator(const MenuItem& item) {
    if (!item.accelerator) {
        return std::nullopt;
    }
    auto parsed = parse_accelerator(*item.accelerator);
    if (!parsed || !to_accel(*parsed, 0)) {
        return std::nullopt;  // not a failure: the item simply has no accelerator
    }
    return parsed;
}

// The command number is obtained first, so an item whose label fails to convert still keeps the
// number it was given. The tab makes Windows show the accelerator text in the menu's right-hand
// column.
Status append_item(HMENU menu, const MenuItem& item, MenuCommands& commands) {
    auto command = commands.command_for(item.id);
    if (!command) {
        return command.error();
    }
    std::string text = escape_label(item.label);
    if (auto accelerator = usable_accelerator(item)) {
        text += "\t" + accelerator_display_text(*accelerator);
    }
    auto wide = to_wide(text);
    if (!wide) {
        return Error{"menu item '" + item.id + "': " + wide.error().message};
    }
    const UINT flags = MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED);
    if (!AppendMenuW(menu, flags, *command, wide->c_str())) {
        return Error{"cannot add the menu item '" + item.id + "'"};
    }
    return success();
}

}  // namespace

// Numbers are kFirst plus the count of identifiers seen so far: the first identifier gets 100, the
// second 101, and a repeated identifier gets its earlier number. With kLast 0x7fff at most 32668
// identifiers fit, and since nothing is removed a number is never reused.
Result<UINT> MenuCommands::command_for(const std::string& id) {
    if (auto it = by_id_.find(id); it != by_id_.end()) {
        return it->second;
    }
    const UINT command = kFirst + static_cast<UINT>(by_command_.size());
    if (command > kLast) {
        return Error{"too many menu items"};
    }
    by_id_.emplace(id, command);
    by_command_.push_back(id);
    return command;
}

// The inverse of command_for. The first test keeps the subtraction from wrapping below zero;
// numbers not yet handed out give nullptr. The pointer refers into by_command_, which can
// reallocate on a later command_for call.
const std::string* MenuCommands::id_for(UINT command) const {
    if (command < kFirst || command - kFirst >= by_command_.size()) {
        return nullptr;
    }
    return &by_command_[command - kFirst];
}

// FVIRTKEY marks the key as a virtual-key code rather than a character; each modifier adds its own
// flag.
std::optional<ACCEL> to_accel(const Accelerator& accelerator, WORD command) {
    if (has(accelerator.modifiers, Modifier::Super)) {
        return std::nullopt;  // accelerator tables cannot hold the logo key
    }
    auto vk = virtual_key(accelerator);
    if (!vk) {
        return std::nullopt;
    }
    BYTE flags = FVIRTKEY;
    if (has(accelerator.modifiers, Modifier::Ctrl)) {
        flags |= FCONTROL;
    }
    if (has(accelerator.modifiers, Modifier::Alt)) {
        flags |= FALT;
    }
    if (has(accelerator.modifiers, Modifier::Shift)) {
        flags |= FSHIFT;
    }
    return ACCEL{flags, *vk, command};
}

// Modifiers always come in the order Ctrl, Alt, Shift, Win; Ctrl and Shift with 's' give
// "Ctrl+Shift+S". The Win prefix can appear here, although to_accel rejects the logo key, so
// usable_accelerator keeps such labels from reaching a menu.
std::string accelerator_display_text(const Accelerator& accelerator) {
    std::string text;
    if (has(accelerator.modifiers, Modifier::Ctrl)) {
        text += "Ctrl+";
    }
    if (has(accelerator.modifiers, Modifier::Alt)) {
        text += "Alt+";
    }
    if (has(accelerator.modifiers, Modifier::Shift)) {
        text += "Shift+";
    }
    if (has(accelerator.modifiers, Modifier::Super)) {
        text += "Win+";
    }
    if (accelerator.named == NamedKey::None) {
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(accelerator.character)));
    } else if (is_function_key(accelerator.named)) {
        text += "F" + std::to_string(function_key_number(accelerator.named));
    } else {
        for (const auto& named : kNamedKeys) {
            if (named.key == accelerator.named) {
                text += named.text;
            }
        }
    }
    return text;
}

// A flat list with no separators; the first item that fails stops the build and its error is
// returned.
Result<MenuHandle> build_popup_menu(const std::vector<MenuItem>& items, MenuCommands& commands) {
    MenuHandle menu(CreatePopupMenu());
    if (!menu) {
        return Error{"cannot create a menu"};
    }
    for (const MenuItem& item : items) {
        if (auto status = append_item(menu.get(), item, commands); !status) {
            return status.error();
        }
    }
    return menu;
}

// Each submenu becomes a popup filled with its items and separators, then attached to the bar
// under its escaped label, greyed when the submenu is disabled.
Result<MenuHandle> build_menu_bar(const MenuBar& bar, MenuCommands& commands) {
    MenuHandle menu(CreateMenu());
    if (!menu) {
        return Error{"cannot create the menu bar"};
    }
    for (const Submenu& submenu : bar.submenus) {
        MenuHandle popup(CreatePopupMenu());
        if (!popup) {
            return Error{"cannot create the submenu '" + submenu.label + "'"};
        }
        for (const MenuEntry& entry : submenu.entries) {
            if (const auto* item = std::get_if<MenuItem>(&entry)) {
                if (auto status = append_item(popup.get(), *item, commands); !status) {
                    return status.error();
                }
            } else if (!AppendMenuW(popup.get(), MF_SEPARATOR, 0, nullptr)) {
                return Error{"cannot add a separator to '" + submenu.label + "'"};
            }
        }
        auto label = to_wide(escape_label(submenu.label));
        if (!label) {
            return Error{"submenu '" + submenu.label + "': " + label.error().message};
        }
        const UINT flags = MF_POPUP | (submenu.enabled ? MF_ENABLED : MF_GRAYED);
        // With MF_POPUP the item's identifier is the submenu's handle rather than a command
        // number.
        if (!AppendMenuW(menu.get(), flags, reinterpret_cast<UINT_PTR>(popup.get()),
                         label->c_str())) {
            return Error{"cannot add the submenu '" + submenu.label + "'"};
        }
        popup.release();  // the bar owns it now
    }
    return menu;
}

// Walks the same items as build_menu_bar and asks command_for with the same identifiers, so each
// entry carries the number of its menu item. The dereference of to_accel cannot be empty because
// usable_accelerator already tried it, and the cast to WORD keeps the value because numbers stop
// at 0x7fff.
Result<AcceleratorHandle> build_accelerator_table(const MenuBar& bar, MenuCommands& commands) {
    std::vector<ACCEL> entries;
    for (const Submenu& submenu : bar.submenus) {
        for (const MenuEntry& entry : submenu.entries) {
            const auto* item = std::get_if<MenuItem>(&entry);
            if (!item) {
                continue;
            }
            auto accelerator = usable_accelerator(*item);
            if (!accelerator) {
                continue;
            }
            auto command = commands.command_for(item->id);
            if (!command) {
                return command.error();
            }
            entries.push_back(*to_accel(*accelerator, static_cast<WORD>(*command)));
        }
    }
    if (entries.empty()) {
        return AcceleratorHandle();
    }
    AcceleratorHandle table(
        CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size())));
    if (!table) {
        return Error{"cannot create the accelerator table"};
    }
    return table;
}

}  // namespace shell::win32
