// What every window class of the program does alike: its registration,
// once per process, and the object behind each of its windows, handed to
// CreateWindowExW as the creation parameter and kept in the window's user
// data from WM_NCCREATE to WM_NCDESTROY.
#pragma once

#include <windows.h>

// Registers the class of this name once; later calls do nothing.
// background: a brush, or null for a window that paints every pixel.
void RegisterWindowClass(const wchar_t *name, WNDPROC procedure, HBRUSH background, bool program_icon = false);

// The object behind the window, or null before WM_NCCREATE and after WM_NCDESTROY.
template <typename Owner>
Owner *WindowOwner(HWND window, UINT message, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto *owner = static_cast<Owner *>(reinterpret_cast<const CREATESTRUCTW *>(lparam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        return owner;
    }
    auto *owner = reinterpret_cast<Owner *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return owner;
}
