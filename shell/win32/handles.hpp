/*
 * Defines std::unique_ptr aliases that destroy each kind of Win32 handle with its matching call.
 * remove_pointer_t turns a pointer handle type into its pointee, so the unique_ptr stores the
 * handle itself; HANDLE is void*, hence KernelHandle's void.
 */
#pragma once
// Owners for the native handles of the Win32 backend.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace shell::win32 {

struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct MenuDeleter {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct AcceleratorDeleter {
    void operator()(HACCEL table) const { DestroyAcceleratorTable(table); }
};
struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct HandleDeleter {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

using IconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;
using MenuHandle = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;
using AcceleratorHandle = std::unique_ptr<std::remove_pointer_t<HACCEL>, AcceleratorDeleter>;
using BitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;
using KernelHandle = std::unique_ptr<void, HandleDeleter>;

}  // namespace shell::win32
