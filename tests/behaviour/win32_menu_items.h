// SPDX-License-Identifier: MIT
// The items of a Win32 menu as the system holds them, read back for the tests.
#pragma once

#include <windows.h>

#include <string>

namespace driver {

struct Win32MenuItem {
  std::wstring caption;  // empty for a separator
  UINT type = 0;         // MFT_SEPARATOR, MFT_OWNERDRAW ...
  int depth = 0;         // 0 on the menu given, 1 on its submenus ...
};

// Each item of `menu` and of its submenus, depth first, to `visit`.
template <class Visit>
void visitMenuItems(HMENU menu, Visit&& visit, int depth = 0) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = text;
    info.cch = 255;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    visit(Win32MenuItem{text, info.fType, depth});
    if (info.hSubMenu != nullptr) visitMenuItems(info.hSubMenu, visit, depth + 1);
  }
}

}  // namespace driver
