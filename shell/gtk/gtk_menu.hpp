#pragma once
// Menus as GTK widgets: the application menu bar with its accelerators, and the item lists of
// popup menus (the tray's). Every activation, by pointer or by accelerator, reports the item's
// identifier to the host.

#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "shell/accelerator.hpp"
#include "shell/backend.hpp"
#include "shell/menu.hpp"

namespace shell::gtk {

struct GtkAccelerator {
    guint keyval = 0;
    GdkModifierType modifiers = static_cast<GdkModifierType>(0);
};

// The GDK key and modifiers of an accelerator; nullopt when GTK cannot bind it.
std::optional<GtkAccelerator> to_gtk_accelerator(const Accelerator& accelerator);

// A floating GtkMenuBar; its accelerators go into `accels`, which the window must carry.
GtkWidget* build_menu_bar(const MenuBar& bar, GtkAccelGroup* accels, BackendHost& host);

// Appends the items to a menu shell (no accelerators are bound).
void append_menu_items(GtkMenuShell* shell, const std::vector<MenuItem>& items, BackendHost& host);

}  // namespace shell::gtk
