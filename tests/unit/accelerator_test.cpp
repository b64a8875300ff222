// Accelerator texts as menus carry them, parsed into keys and modifiers.

#include <gtest/gtest.h>

#include "shell/accelerator.hpp"

namespace {

using shell::Accelerator;
using shell::Modifier;
using shell::NamedKey;

// A named key carries 0 as its character. A character key carries NamedKey::None. The two helpers
// keep the expected values in that form.
Accelerator named(Modifier modifiers, NamedKey key) {
    return Accelerator{modifiers, key, 0};
}
Accelerator character(Modifier modifiers, char c) {
    return Accelerator{modifiers, NamedKey::None, c};
}

// These are exactly the menu bar's texts. CmdOrCtrl is expected as Ctrl, and letters come back in
// lower case, so "Q" is expected as 'q'.
TEST(Accelerator, ParsesTheMenuBarTexts) {
    const struct {
        const char* text;
        Accelerator expected;
    } cases[] = {
        {"F5", named(Modifier::None, NamedKey::F5)},
        {"F11", named(Modifier::None, NamedKey::F11)},
        {"F12", named(Modifier::None, NamedKey::F12)},
        {"CmdOrCtrl+Q", character(Modifier::Ctrl, 'q')},
        {"Alt+Left", named(Modifier::Alt, NamedKey::Left)},
        {"Alt+Right", named(Modifier::Alt, NamedKey::Right)},
        {"Alt+Home", named(Modifier::Alt, NamedKey::Home)},
        {"CmdOrCtrl+=", character(Modifier::Ctrl, '=')},
        {"CmdOrCtrl+-", character(Modifier::Ctrl, '-')},
        {"CmdOrCtrl+0", character(Modifier::Ctrl, '0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shell::parse_accelerator(c.text), c.expected);
    }
}

// Modifier and key names match in any case. Modifiers may come in any order, because the expected
// set is built with | and compared as one value. Meta is expected as Super, Esc as Escape,
// CommandOrControl as Ctrl, and a bare letter needs no modifier.
TEST(Accelerator, FoldsCaseAndKnowsTheOtherSpellings) {
    const struct {
        const char* text;
        Accelerator expected;
    } cases[] = {
        {"cmdorctrl+q", character(Modifier::Ctrl, 'q')},
        {"CMDORCTRL+SHIFT+Q", character(Modifier::Ctrl | Modifier::Shift, 'q')},
        {"Control+Alt+Delete", named(Modifier::Ctrl | Modifier::Alt, NamedKey::Delete)},
        {"CommandOrControl+f", character(Modifier::Ctrl, 'f')},
        {"Shift+Alt+Ctrl+Super+Z",
         character(Modifier::Ctrl | Modifier::Alt | Modifier::Shift | Modifier::Super, 'z')},
        {"Meta+Esc", named(Modifier::Super, NamedKey::Escape)},
        {"f24", named(Modifier::None, NamedKey::F24)},
        {"Ctrl+PageDown", named(Modifier::Ctrl, NamedKey::PageDown)},
        {"Ctrl+/", character(Modifier::Ctrl, '/')},
        {"Ctrl+\\", character(Modifier::Ctrl, '\\')},
        {"Q", character(Modifier::None, 'q')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shell::parse_accelerator(c.text), c.expected);
    }
}

TEST(Accelerator, TextsThatDoNotParseGiveNothing) {
    // Each text must give nullopt, not a partial result. The cases: empty or blank-padded text, a
    // missing key, modifiers after the key or repeated (Ctrl and CmdOrCtrl count as the same one),
    // '+' used as a key, function keys outside F1 to F24 or with a leading zero, keypad names,
    // shifted or non-ASCII characters, two characters and misspelt names.
    const char* const cases[] = {
        "",
        "+",
        "Ctrl+",   // no key
        "Ctrl",    // a modifier is no key
        "Q+Ctrl",  // modifiers come first
        "Ctrl+Q+Alt",
        "Ctrl+Ctrl+Q",  // repeated modifier
        "Ctrl+CmdOrCtrl+Q",
        "Ctrl++",  // '+' separates; it is no key of its own
        "Ctrl+Plus",
        "Ctrl + Q",  // no blanks around the separator
        " F5",
        "Hyper+Q",       // unknown modifier
        "Ctrl+Numpad0",  // the keypad is never an accelerator
        "Ctrl+NumSub",
        "Ctrl+KP_Add",
        "F0",
        "F25",
        "F05",
        "Ctrl+!",  // shifted characters name no key
        "Ctrl+é",
        "Ctrl+QQ",
        "Alt+Leftt",
    };
    // SCOPED_TRACE attaches the text to any failure, because the loop would otherwise report only
    // line numbers.
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(shell::parse_accelerator(text), std::nullopt);
    }
}

}  // namespace
