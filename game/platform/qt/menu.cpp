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

MenuItem::Native* NewMenuItem(MenuItem& item, FormWindow& window, MenuItem::Native* parent,
                              const char* caption) {
  auto* native = new MenuItem::Native;
  QMainWindow* main = mainWindowOf(window);
  // The action and the submenus made later belong to the window.
  native->window = main;
  native->action = new QAction(QString::fromUtf8(caption), main);
  QObject::connect(native->action, &QAction::triggered, native->action, [&item] {
    // Qt has toggled a checkable item before it reports the trigger; the mark is the
    // program's to set, so put it back first.
    item.SetChecked(item.Checked());
    MenuItemChosen(item);
  });
  if (parent != nullptr) {
    parent->submenu()->addAction(native->action);
  } else {
    // An item of the menu bar itself opens a submenu.
    native->submenu();
    menuBarOf(window)->addAction(native->action);
  }
  return native;
}

void DeleteMenuItem(MenuItem::Native* native) {
  // The action belongs to the window, which may outlive the item for a moment.
  QObject::disconnect(native->action, &QAction::triggered, nullptr, nullptr);
  delete native;
}

void MarkMenuItem(MenuItem::Native& native, bool checked) {
  // Only a marked item is checkable, so that unmarked items show no empty box and
  // Qt never toggles a mark on its own.
  native.action->setCheckable(checked);
  native.action->setChecked(checked);
}

std::string MenuItemCaption(const MenuItem::Native& native) { return native.action->text().toStdString(); }

void AddMenuSeparator(MenuItem::Native& native) { native.submenu()->addSeparator(); }

QMenu* MenuItem::Native::submenu() {
  if (menu == nullptr) {
    menu = new FittingMenu(action->text(), window);
    action->setMenu(menu);
  }
  return menu;
}

}  // namespace platform
