// SPDX-License-Identifier: MIT
// The Win32 backend's own windows and menus behind the interface classes, for the
// tests that drive and read the program through the Windows API. The program never
// includes this header.
#pragma once

#include <cstdint>

#include "platform/form.h"
#include "platform/menu.h"
#include "platform/picture_box.h"
#include "windows_api.h"

namespace platform::win32 {

// The window's top-level window; null while the window is not loaded.
HWND windowOf(const Form& form);
// The child window that shows a picture surface.
HWND windowOf(const PictureBox& box);
// The menu that holds an item, and the item's place in it.
struct MenuPlace {
  HMENU menu;
  UINT position;
};
MenuPlace placeOf(const MenuItem& item);
// The id that WM_COMMAND carries when the item is chosen; 0 for an item that opens
// a submenu.
UINT commandOf(const MenuItem& item);
// The form's window that the item's menu belongs to.
HWND windowOf(const MenuItem& item);
// The DPI that a form's window (or any window in it) shows the game at: window
// pixels per 96 of the game's.
int dpiOf(const Form& form);
int dpiOf(HWND window);
// A game coordinate in window pixels, rounded up, as the backend places windows;
// a window coordinate in game pixels, rounded down.
int toWindow(int game, int dpi);
int toGame(int window, int dpi);

// An embedded picture as the backend decodes it: 0x00RRGGBB words, rows from the
// top.
struct PictureView {
  int width;
  int height;
  const std::uint32_t* pixels;
};
PictureView pictureOf(const char* path);

}  // namespace platform::win32
