// SPDX-License-Identifier: MIT
#include "platform/menu.h"

#include <vector>

#include "backend_objects.h"
#include "menu_font.h"

namespace platform {

// Builds the form's menus from Win32 menus. An item without a parent goes on the window's menu bar
// and opens a popup; one with a parent goes into the parent's popup, made when first needed. Items
// are later found by position, which stays right because new ones are only appended. The command
// id of an item in a popup leads the window back to its MenuItem.
MenuItem::Native* NewMenuItem(MenuItem& menuItem, FormWindow& window, MenuItem::Native* parent,
                              const char* caption) {
  auto* native = new MenuItem::Native;
  MenuItem::Native& item = *native;
  item.window = &window;
  const std::wstring text = win32::widen(caption);
  if (parent == nullptr) {
    // An item of the menu bar itself opens a submenu.
    item.menu = window.menuBar();
    item.submenu = CreatePopupMenu();
    // Read before the append: the count so far, separators included, is the index the new item
    // gets.
    item.position = static_cast<UINT>(GetMenuItemCount(item.menu));
    AppendMenuW(item.menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(item.submenu), text.c_str());
    win32::keepCaptionReadable(window.hwnd, item.menu, item.position, text);
    DrawMenuBar(window.hwnd);
  } else {
    item.menu = parent->ownSubmenu();
    item.position = static_cast<UINT>(GetMenuItemCount(item.menu));
    item.id = window.addCommand(&menuItem);
    AppendMenuW(item.menu, MF_STRING, item.id, text.c_str());
    win32::keepCaptionReadable(window.hwnd, item.menu, item.position, text);
  }
  return native;
}

void DeleteMenuItem(MenuItem::Native* native) {
  // The menus themselves go with the window, which destroys them.
  if (native->id != 0) native->window->removeCommand(native->id);
  delete native;
}

void MarkMenuItem(MenuItem::Native& native, bool checked) {
  CheckMenuItem(native.menu, native.position, MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
}

std::string MenuItemCaption(const MenuItem::Native& native) {
  // The length leaves out the closing null, hence the extra character below; a length of 0 ends as
  // an empty caption.
  const int length = GetMenuStringW(native.menu, native.position, nullptr, 0, MF_BYPOSITION);
  std::vector<wchar_t> text(static_cast<std::size_t>(length > 0 ? length + 1 : 1), L'\0');
  GetMenuStringW(native.menu, native.position, text.data(), static_cast<int>(text.size()), MF_BYPOSITION);
  return win32::narrow(text.data());
}

void AddMenuSeparator(MenuItem::Native& native) {
  AppendMenuW(native.ownSubmenu(), MF_SEPARATOR, 0, nullptr);
}

HMENU MenuItem::Native::ownSubmenu() {
  if (submenu == nullptr) {
    submenu = CreatePopupMenu();
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU;
    info.hSubMenu = submenu;
    SetMenuItemInfoW(menu, position, TRUE, &info);
  }
  return submenu;
}

}  // namespace platform
