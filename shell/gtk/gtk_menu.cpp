/*
 * Turns the portable menu model into GTK widgets. Each item stores its id on the widget and
 * connects activation to on_item_activate, which forwards that id to the host. Accelerators are
 * parsed, mapped to a GDK key value and modifier mask by to_gtk_accelerator, and bound only when
 * an accel group is given, as build_menu_bar does. append_menu_items adds plain items to a given
 * menu shell without accelerators.
 */
#include "gtk/gtk_menu.hpp"

#include <cstdio>

namespace shell::gtk {
namespace {

// Key under which each widget keeps its own copy of its item id.
constexpr char kItemIdKey[] = "shell-menu-item-id";

// Named keys map one to one. A key k places after NamedKey::F1, for k from 0 to 23, gives
// GDK_KEY_F1 + k. Anything else, None included, gives 0, which to_gtk_accelerator treats as having
// no key.
guint named_keyval(NamedKey key) {
    switch (key) {
        case NamedKey::Left:
            return GDK_KEY_Left;
        case NamedKey::Right:
            return GDK_KEY_Right;
        case NamedKey::Up:
            return GDK_KEY_Up;
        case NamedKey::Down:
            return GDK_KEY_Down;
        case NamedKey::Home:
            return GDK_KEY_Home;
        case NamedKey::End:
            return GDK_KEY_End;
        case NamedKey::PageUp:
            return GDK_KEY_Page_Up;
        case NamedKey::PageDown:
            return GDK_KEY_Page_Down;
        case NamedKey::Insert:
            return GDK_KEY_Insert;
        case NamedKey::Delete:
            return GDK_KEY_Delete;
        case NamedKey::Backspace:
            return GDK_KEY_BackSpace;
        case NamedKey::Tab:
            return GDK_KEY_Tab;
        case NamedKey::Enter:
            return GDK_KEY_Return;
        case NamedKey::Escape:
            return GDK_KEY_Escape;
        case NamedKey::Space:
            return GDK_KEY_space;
        case NamedKey::None:
            return 0;
        default:
            break;
    }
    const int function = static_cast<int>(key) - static_cast<int>(NamedKey::F1);
    if (function >= 0 && function < 24) {
        return GDK_KEY_F1 + static_cast<guint>(function);  // F1..F24 are consecutive
    }
    return 0;
}

void on_item_activate(GtkMenuItem* item, gpointer host_data) {
    // Items built here always carry an id; a widget without one is ignored.
    const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), kItemIdKey));
    if (!id) {
        return;
    }
    // An exception must not unwind through GTK's C signal emission, so it is reported and dropped.
    try {
        static_cast<BackendHost*>(host_data)->on_menu_event(id);
    } catch (...) {
        std::fprintf(stderr, "varnelo: a menu event could not be delivered\n");
    }
}

GtkWidget* make_item(const MenuItem& item, GtkAccelGroup* accels, BackendHost& host) {
    // Plain labels: an underscore is shown as it is, not taken as an access key.
    GtkWidget* widget = gtk_menu_item_new_with_label(item.label.c_str());
    gtk_widget_set_sensitive(widget, item.enabled);
    // The widget owns a g_strdup copy freed with g_free, so the id outlives the MenuItem.
    g_object_set_data_full(G_OBJECT(widget), kItemIdKey, g_strdup(item.id.c_str()), g_free);
    // The host is kept as a raw pointer in the signal, so it must outlive the widget.
    g_signal_connect(widget, "activate", G_CALLBACK(on_item_activate), &host);
    // An accelerator that fails to parse or map is dropped; the item is still shown without it.
    if (accels && item.accelerator) {
        if (auto parsed = parse_accelerator(*item.accelerator)) {
            if (auto bound = to_gtk_accelerator(*parsed)) {
                gtk_widget_add_accelerator(widget, "activate", accels, bound->keyval,
                                           bound->modifiers, GTK_ACCEL_VISIBLE);
            }
        }
    }
    return widget;
}

}  // namespace

std::optional<GtkAccelerator> to_gtk_accelerator(const Accelerator& accelerator) {
    // A character goes through gdk_unicode_to_keyval, and otherwise the named key is used; a 0
    // from named_keyval means there is no key.
    guint keyval = accelerator.character != 0
                       ? gdk_unicode_to_keyval(static_cast<guint32>(accelerator.character))
                       : named_keyval(accelerator.named);
    if (keyval == 0) {
        return std::nullopt;
    }
    unsigned modifiers = 0;
    if (has(accelerator.modifiers, Modifier::Ctrl)) {
        modifiers |= GDK_CONTROL_MASK;
    }
    if (has(accelerator.modifiers, Modifier::Alt)) {
        modifiers |= GDK_MOD1_MASK;
    }
    if (has(accelerator.modifiers, Modifier::Shift)) {
        modifiers |= GDK_SHIFT_MASK;
    }
    if (has(accelerator.modifiers, Modifier::Super)) {
        modifiers |= GDK_SUPER_MASK;
    }
    const auto mask = static_cast<GdkModifierType>(modifiers);
    // GTK's own check can still refuse the key and modifier pair, and then no accelerator is
    // bound.
    if (!gtk_accelerator_valid(keyval, mask)) {
        return std::nullopt;
    }
    return GtkAccelerator{keyval, mask};
}

void append_menu_items(GtkMenuShell* shell, const std::vector<MenuItem>& items, BackendHost& host) {
    for (const MenuItem& item : items) {
        // Passing no accel group means no accelerator is bound for these items.
        gtk_menu_shell_append(shell, make_item(item, nullptr, host));
    }
}

GtkWidget* build_menu_bar(const MenuBar& bar, GtkAccelGroup* accels, BackendHost& host) {
    GtkWidget* menu_bar = gtk_menu_bar_new();
    for (const Submenu& submenu : bar.submenus) {
        GtkWidget* top = gtk_menu_item_new_with_label(submenu.label.c_str());
        gtk_widget_set_sensitive(top, submenu.enabled);
        GtkWidget* menu = gtk_menu_new();
        // Every submenu uses the caller's accel group, so all accelerators of one bar land in the
        // single group the window attaches.
        gtk_menu_set_accel_group(GTK_MENU(menu), accels);
        for (const MenuEntry& entry : submenu.entries) {
            // An entry is either a separator or an item; separators get no id and no activate
            // handler.
            GtkWidget* child = std::holds_alternative<MenuSeparator>(entry)
                                   ? gtk_separator_menu_item_new()
                                   : make_item(std::get<MenuItem>(entry), accels, host);
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), child);
        }
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu_bar), top);
    }
    return menu_bar;
}

}  // namespace shell::gtk
