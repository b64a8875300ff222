/*
 * Turns accelerator text such as "CmdOrCtrl+Shift+K" into an Accelerator: a set of modifiers plus
 * either one key character or one named key. parse_accelerator folds the text to lower case,
 * splits it at the last '+', and passes each part before that split to modifier_named. The
 * remaining part goes to is_key_character when it is one character long, and to named_key
 * otherwise. Any unknown name, repeated modifier or empty part makes the whole parse fail with
 * nullopt.
 */
#include "shell/accelerator.hpp"

#include <array>
#include <string>

namespace shell {
namespace {

// Only ASCII A to Z are folded and every other byte is left as it is, so names match without
// regard to ASCII case.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Several spellings map to one modifier, for example "control" and "cmdorctrl" both give Ctrl; the
// match is exact against the already folded part.
std::optional<Modifier> modifier_named(std::string_view name) {
    struct Entry {
        std::string_view name;
        Modifier modifier;
    };
    // Ctrl stands in for the command key wherever there is none.
    static constexpr std::array<Entry, 9> kModifiers{{
        {"ctrl", Modifier::Ctrl},
        {"control", Modifier::Ctrl},
        {"cmdorctrl", Modifier::Ctrl},
        {"commandorcontrol", Modifier::Ctrl},
        {"alt", Modifier::Alt},
        {"option", Modifier::Alt},
        {"shift", Modifier::Shift},
        {"super", Modifier::Super},
        {"meta", Modifier::Super},
    }};
    for (const Entry& entry : kModifiers) {
        if (entry.name == name) {
            return entry.modifier;
        }
    }
    return std::nullopt;
}

std::optional<NamedKey> named_key(std::string_view name) {
    struct Entry {
        std::string_view name;
        NamedKey key;
    };
    static constexpr std::array<Entry, 22> kKeys{{
        {"left", NamedKey::Left},
        {"right", NamedKey::Right},
        {"up", NamedKey::Up},
        {"down", NamedKey::Down},
        {"home", NamedKey::Home},
        {"end", NamedKey::End},
        {"pageup", NamedKey::PageUp},
        {"pagedown", NamedKey::PageDown},
        {"insert", NamedKey::Insert},
        {"delete", NamedKey::Delete},
        {"backspace", NamedKey::Backspace},
        {"tab", NamedKey::Tab},
        {"enter", NamedKey::Enter},
        {"return", NamedKey::Enter},
        {"escape", NamedKey::Escape},
        {"esc", NamedKey::Escape},
        {"space", NamedKey::Space},
        {"arrowleft", NamedKey::Left},
        {"arrowright", NamedKey::Right},
        {"arrowup", NamedKey::Up},
        {"arrowdown", NamedKey::Down},
        {"del", NamedKey::Delete},
    }};
    for (const Entry& entry : kKeys) {
        if (entry.name == name) {
            return entry.key;
        }
    }
    // F1 .. F24
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            number = number * 10 + (c - '0');
        }
        // A leading zero is refused, so "f01" and "f0" fail, and so do numbers outside 1 to 24
        // such as "f25".
        if (name[1] != '0' && number >= 1 && number <= 24) {
            return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + number - 1);
        }
    }
    return std::nullopt;
}

// The unshifted characters of the main keyboard's keys (US layout).
bool is_key_character(char c) {
    // '+' is not listed, so "ctrl++" splits into an empty key and fails rather than naming the
    // plus key.
    constexpr std::string_view kPunctuation = "`-=[]\\;',./";
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kPunctuation.find(c) != std::string_view::npos;
}

}  // namespace

std::optional<Accelerator> parse_accelerator(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // The views below point into folded, so folded must outlive every use of them.
    const std::string folded = lower(text);
    const std::string_view all = folded;

    // The key is the last part; everything before it names modifiers.
    const std::size_t split = all.rfind('+');
    const std::string_view key = split == std::string_view::npos ? all : all.substr(split + 1);
    const std::string_view modifiers =
        split == std::string_view::npos ? std::string_view{} : all.substr(0, split);
    if (key.empty()) {
        return std::nullopt;
    }

    Accelerator accelerator;
    if (split != std::string_view::npos) {
        std::size_t start = 0;
        while (true) {
            // Each '+' separated part must be a modifier. An empty part, as in "+a" or
            // "ctrl++shift+a", fails because no modifier is named "".
            const std::size_t end = modifiers.find('+', start);
            const std::string_view part = modifiers.substr(
                start, end == std::string_view::npos ? std::string_view::npos : end - start);
            const auto modifier = modifier_named(part);
            // A repeated modifier, including one reached through an alias as in "ctrl+control+x",
            // is refused instead of being merged.
            if (!modifier || has(accelerator.modifiers, *modifier)) {
                return std::nullopt;
            }
            accelerator.modifiers = accelerator.modifiers | *modifier;
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
    }

    // A single character must be one of the unshifted US keys. A two-letter key such as "ab" goes
    // on to named_key and fails there.
    if (key.size() == 1) {
        if (!is_key_character(key[0])) {
            return std::nullopt;
        }
        accelerator.character = key[0];
        return accelerator;
    }
    const auto named = named_key(key);
    if (!named) {
        return std::nullopt;
    }
    accelerator.named = *named;
    return accelerator;
}

}  // namespace shell
