// SPDX-License-Identifier: MIT
// Menu items of a window's menu bar: nested items, separators, an access key marked
// by "&" in the caption, a check mark that only the program sets and clears, and a
// click event. The items of an array share one click handler, which receives the
// item's Index.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Completed by each backend (backend.h declares what a backend defines).
class FormWindow;

class MenuItem {
 public:
  // An item of `window`'s menu bar (parent null), which opens a submenu, or an item
  // of `parent`'s submenu.
  MenuItem(FormWindow& window, MenuItem* parent, const char* caption, std::function<void()> click);
  ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  std::string Caption() const;
  // A separator line after the items of this item's submenu so far.
  void AddSeparator();

  struct Native;  // the backend's item (backend.h)

 private:
  friend void MenuItemChosen(MenuItem& item);
  friend const Native& NativeOf(const MenuItem& item);
  // The backend makes the native item and lets it go (backend.h).
  struct NativeDeleter {
    void operator()(Native* native) const;
  };
  std::unique_ptr<Native, NativeDeleter> native_;
  std::function<void()> click_;
  bool checked_ = false;
};

// Items that share one click handler; an item's Index is its place in the array.
class MenuArray {
 public:
  using Handler = std::function<void(std::int16_t& Index)>;

  explicit MenuArray(Handler click) : click_(std::move(click)) {}

  MenuItem& operator()(std::int16_t Index) const { return *items_.at(static_cast<std::size_t>(Index)); }
  std::int16_t Count() const { return static_cast<std::int16_t>(items_.size()); }
  // Marks the item at Index and clears the marks of all the others.
  void CheckOnly(std::int16_t Index) const {
    for (std::int16_t i = 0; i < Count(); ++i) (*this)(i).SetChecked(i == Index);
  }

 private:
  friend class Form;
  Handler click_;
  std::vector<MenuItem*> items_;
};

}  // namespace platform
