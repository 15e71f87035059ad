// SPDX-License-Identifier: MIT
// What a menu item does the same on every backend: the mark kept, the click handler
// run when the item is chosen. The native item is the backend's.
#include "menu.h"

#include "backend.h"

namespace platform {

MenuItem::MenuItem(FormWindow& window, MenuItem* parent, const char* caption, std::function<void()> click)
    : click_(std::move(click)) {
  native_.reset(NewMenuItem(*this, window, parent != nullptr ? parent->native_.get() : nullptr, caption));
}

MenuItem::~MenuItem() = default;

void MenuItem::NativeDeleter::operator()(Native* native) const { DeleteMenuItem(native); }

void MenuItem::SetChecked(bool checked) {
  checked_ = checked;
  MarkMenuItem(*native_, checked);
}

std::string MenuItem::Caption() const { return MenuItemCaption(*native_); }

void MenuItem::AddSeparator() { AddMenuSeparator(*native_); }

void MenuItemChosen(MenuItem& item) {
  if (item.click_) item.click_();
}

const MenuItem::Native& NativeOf(const MenuItem& item) { return *item.native_; }

}  // namespace platform
