// SPDX-License-Identifier: MIT
#include "platform/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QString>

#include "backend_objects.h"
#include "window_frame.h"

namespace platform {

MenuItem::MenuItem(FormWindow& window, MenuItem* parent, const char* caption, std::function<void()> click)
    : native_(std::make_unique<Native>()), click_(std::move(click)) {
  QMainWindow* main = mainWindowOf(window);
  // The action and the submenus made later belong to the window.
  native_->window = main;
  native_->action = new QAction(QString::fromUtf8(caption), main);
  QObject::connect(native_->action, &QAction::triggered, native_->action, [this] {
    // Qt has toggled a checkable item before it reports the trigger; the mark is the
    // program's to set, so put it back first.
    SetChecked(checked_);
    triggered();
  });
  if (parent != nullptr) {
    parent->native_->submenu()->addAction(native_->action);
  } else {
    // An item of the menu bar itself opens a submenu.
    native_->submenu();
    menuBarOf(window)->addAction(native_->action);
  }
}

MenuItem::~MenuItem() {
  // The action belongs to the window, which may outlive this item for a moment.
  QObject::disconnect(native_->action, &QAction::triggered, nullptr, nullptr);
}

void MenuItem::SetChecked(bool checked) {
  checked_ = checked;
  // Only a marked item is checkable, so that unmarked items show no empty box and
  // Qt never toggles a mark on its own.
  native_->action->setCheckable(checked);
  native_->action->setChecked(checked);
}

std::string MenuItem::Caption() const { return native_->action->text().toStdString(); }

void MenuItem::AddSeparator() { native_->submenu()->addSeparator(); }

QMenu* MenuItem::Native::submenu() {
  if (menu == nullptr) {
    menu = new FittingMenu(action->text(), window);
    action->setMenu(menu);
  }
  return menu;
}

}  // namespace platform
