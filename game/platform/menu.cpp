#include "menu.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QWidget>

namespace platform {

MenuItem::MenuItem(QAction* action, QWidget* window, std::function<void()> click)
    : action_(action), window_(window), click_(std::move(click)) {
  QObject::connect(action_, &QAction::triggered, action_, [this] { triggered(); });
}

MenuItem::~MenuItem() {
  // The action belongs to the window, which may outlive this item for a moment.
  QObject::disconnect(action_, &QAction::triggered, nullptr, nullptr);
}

void MenuItem::SetChecked(bool checked) {
  checked_ = checked;
  // Only a marked item is checkable, so that unmarked items show no empty box and
  // Qt never toggles a mark on its own.
  action_->setCheckable(checked);
  action_->setChecked(checked);
}

std::string MenuItem::Caption() const { return action_->text().toStdString(); }

QMenu* MenuItem::Submenu() {
  if (submenu_ == nullptr) {
    submenu_ = new QMenu(action_->text(), window_);
    action_->setMenu(submenu_);
  }
  return submenu_;
}

void MenuItem::triggered() {
  // Qt has toggled a checkable item before it reports the trigger; the mark is the
  // program's to set, so put it back first.
  SetChecked(checked_);
  if (click_) click_();
}

}  // namespace platform
