// SPDX-License-Identifier: MIT
// The about window as Qt builds it; its behaviour is tested on every backend in
// tests/behaviour.
#include <QWindow>

#include "game_fixture.h"

namespace {

class AboutTest : public GameTest {
 protected:
  static void open() { choose(window().M_H_ver); }
  static QWidget* about() { return platform::qt::windowOf(form2()); }
};

TEST_F(AboutTest, FramelessToolWindowTransientForTheMainWindow) {
  open();
  ASSERT_TRUE(form2().Visible());
  EXPECT_TRUE(about()->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(about()->geometry(), about()->frameGeometry());
  EXPECT_EQ(about()->windowHandle()->transientParent(), platform::qt::windowOf(window())->windowHandle());
}

// Qt's own key handling, also with Alt held: nothing of it closes the window.
TEST_F(AboutTest, KeysWithAltDoNotCloseIt) {
  open();
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_X, Qt::Key_F4})
    QTest::keyClick(about(), key, Qt::AltModifier);
  EXPECT_TRUE(form2().Visible());
  EXPECT_FALSE(window().Enabled());
}

}  // namespace
