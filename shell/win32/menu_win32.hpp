#pragma once
// Menus and accelerator tables built from the shell's menu data. Win32 menus report 16-bit
// command numbers; the shell's identifiers are texts, so one table maps between the two for
// every menu of the application (menu bar and tray menu share the identifier name space).

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/accelerator.hpp"
#include "shell/menu.hpp"
#include "shell/result.hpp"
#include "win32/handles.hpp"

namespace shell::win32 {

class MenuCommands {
  public:
    // The same number for the same identifier, for the life of the application.
    Result<UINT> command_for(const std::string& id);
    const std::string* id_for(UINT command) const;

  private:
    static constexpr UINT kFirst = 100;
    static constexpr UINT kLast = 0x7fff;
    std::map<std::string, UINT, std::less<>> by_id_;
    std::vector<std::string> by_command_;
};

// The accelerator-table entry of a parsed accelerator, or nothing when Windows has no key for
// it (the logo key, characters without a virtual key of their own).
std::optional<ACCEL> to_accel(const Accelerator& accelerator, WORD command);
// The accelerator as menus show it on Windows, e.g. "Ctrl+Q", "Alt+Left", "Ctrl+=".
std::string accelerator_display_text(const Accelerator& accelerator);

Result<MenuHandle> build_menu_bar(const MenuBar& bar, MenuCommands& commands);
Result<MenuHandle> build_popup_menu(const std::vector<MenuItem>& items, MenuCommands& commands);
// The table of every item of the bar whose accelerator parses and has a key on Windows;
// nullptr when there is none.
Result<AcceleratorHandle> build_accelerator_table(const MenuBar& bar, MenuCommands& commands);

}  // namespace shell::win32
