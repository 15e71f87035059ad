// SPDX-License-Identifier: MIT
// Menu items as items of the page's menu bar: the page shows the caption with its
// access key underlined, the check mark as aria-checked, and handles the mouse and
// the keyboard as a desktop menu does; a chosen item comes back here by its id.
#include "platform/menu.h"

#include <emscripten.h>

#include "backend_objects.h"

namespace platform {

MenuItem::MenuItem(FormWindow& window, MenuItem* parent, const char* caption, std::function<void()> click)
    : native_(std::make_unique<Native>()), click_(std::move(click)) {
  native_->caption = caption;
  native_->id = tesselin_menu_create(window.id, parent != nullptr ? parent->native_->id : 0, caption);
  rememberMenuItem(native_->id, this);
}

MenuItem::~MenuItem() {
  // The page's item goes with its window.
  forgetMenuItem(native_->id);
}

void MenuItem::SetChecked(bool checked) {
  checked_ = checked;
  tesselin_menu_check(native_->id, checked ? 1 : 0);
}

std::string MenuItem::Caption() const { return native_->caption; }

void MenuItem::AddSeparator() { tesselin_menu_separator(native_->id); }

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void tesselin_on_menu(int id) {
  platform::MenuItem* item = platform::menuItemById(id);
  if (item != nullptr) platform::BackendAccess::triggered(*item);
}
