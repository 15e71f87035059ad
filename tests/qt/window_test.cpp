// SPDX-License-Identifier: MIT
// The main window as Qt builds it; the behaviour of the window and its menus is
// tested on every backend in tests/behaviour.
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>

#include "game_fixture.h"

namespace {

class WindowTest : public GameTest {};

// The client area is the central widget, right below the menu bar, and the window
// is fixed at exactly their size.
TEST_F(WindowTest, CentralWidgetBelowTheMenuBarFixesTheSize) {
  auto* main = qobject_cast<QMainWindow*>(platform::qt::windowOf(window()));
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->centralWidget()->geometry(), QRect(0, main->menuBar()->height(), 195, 312));
  EXPECT_EQ(main->height(), main->menuBar()->height() + 312);
  EXPECT_EQ(main->width(), 195);
  EXPECT_EQ(main->minimumSize(), main->maximumSize());
}

TEST_F(WindowTest, QuitsAccessKeyIsXAndNoItemHasAShortcut) {
  EXPECT_EQ(QKeySequence::mnemonic(platform::qt::actionOf(*window().M_F_Quit)->text()),
            QKeySequence(Qt::ALT | Qt::Key_X));
  for (QAction* action : platform::qt::windowOf(window())->findChildren<QAction*>())
    EXPECT_TRUE(action->shortcut().isEmpty());
}

}  // namespace
