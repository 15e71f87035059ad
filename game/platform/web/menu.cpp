// SPDX-License-Identifier: MIT
// Menu items as items of the page's menu bar: the page shows the caption with its
// access key underlined, the check mark as aria-checked, and handles the mouse and
// the keyboard as a desktop menu does; a chosen item comes back here by its id.
#include "platform/menu.h"

#include <emscripten.h>

#include "backend_objects.h"

namespace platform {

MenuItem::Native* NewMenuItem(MenuItem& item, FormWindow& window, MenuItem::Native* parent,
                              const char* caption) {
  auto* native = new MenuItem::Native;
  native->caption = caption;
  native->id = tesselin_menu_create(window.id, parent != nullptr ? parent->id : 0, caption);
  rememberMenuItem(native->id, &item);
  return native;
}

void DeleteMenuItem(MenuItem::Native* native) {
  // The page's item goes with its window.
  forgetMenuItem(native->id);
  delete native;
}

void MarkMenuItem(MenuItem::Native& native, bool checked) { tesselin_menu_check(native.id, checked ? 1 : 0); }

std::string MenuItemCaption(const MenuItem::Native& native) { return native.caption; }

void AddMenuSeparator(MenuItem::Native& native) { tesselin_menu_separator(native.id); }

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void tesselin_on_menu(int id) {
  platform::MenuItem* item = platform::menuItemById(id);
  if (item != nullptr) platform::MenuItemChosen(*item);
}
