// SPDX-License-Identifier: MIT
#include "platform/menu.h"

#include <vector>

#include "backend_objects.h"
#include "menu_font.h"

namespace platform {

MenuItem::MenuItem(FormWindow& window, MenuItem* parent, const char* caption, std::function<void()> click)
    : native_(std::make_unique<Native>()), click_(std::move(click)) {
  Native& item = *native_;
  item.window = &window;
  const std::wstring text = win32::widen(caption);
  if (parent == nullptr) {
    // An item of the menu bar itself opens a submenu.
    item.menu = window.menuBar();
    item.submenu = CreatePopupMenu();
    item.position = static_cast<UINT>(GetMenuItemCount(item.menu));
    AppendMenuW(item.menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(item.submenu), text.c_str());
    win32::keepCaptionReadable(window.hwnd, item.menu, item.position, text);
    DrawMenuBar(window.hwnd);
  } else {
    item.menu = parent->native_->ownSubmenu();
    item.position = static_cast<UINT>(GetMenuItemCount(item.menu));
    item.id = window.addCommand(this);
    AppendMenuW(item.menu, MF_STRING, item.id, text.c_str());
    win32::keepCaptionReadable(window.hwnd, item.menu, item.position, text);
  }
}

MenuItem::~MenuItem() {
  // The menus themselves go with the window, which destroys them.
  if (native_->id != 0) native_->window->removeCommand(native_->id);
}

void MenuItem::SetChecked(bool checked) {
  checked_ = checked;
  CheckMenuItem(native_->menu, native_->position, MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
}

std::string MenuItem::Caption() const {
  const int length = GetMenuStringW(native_->menu, native_->position, nullptr, 0, MF_BYPOSITION);
  std::vector<wchar_t> text(static_cast<std::size_t>(length > 0 ? length + 1 : 1), L'\0');
  GetMenuStringW(native_->menu, native_->position, text.data(), static_cast<int>(text.size()), MF_BYPOSITION);
  return win32::narrow(text.data());
}

void MenuItem::AddSeparator() { AppendMenuW(native_->ownSubmenu(), MF_SEPARATOR, 0, nullptr); }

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
