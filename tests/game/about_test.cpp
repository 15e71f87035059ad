// The about window: where it opens, what it blocks, what closes it.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>

#include "game_fixture.h"

using namespace Value;

namespace {

// Opens the about window from the main window's M_H_ver menu item, then reads the outcome from
// both forms: form2's Visible() and Loaded() tell whether it is up, the main window's Enabled()
// whether play is blocked. open() has to come before about() or pressAbout(), which work on the Qt
// widget behind form2().
class AboutTest : public GameTest {
 protected:
  static void open() { choose(window().M_H_ver); }
  static QWidget* about() { return platform::qt::windowOf(form2()); }
  // A press where the window system would deliver it: to the widget under the point.
  static void pressAbout(Qt::MouseButton button, QPoint at = {80, 70}) {
    // QTest hands the event straight to the widget it is given, so the child under the point is
    // looked up here; childAt gives null where no child lies, and the window itself takes the
    // press.
    QWidget* target = about()->childAt(at);
    if (target == nullptr) target = about();
    QTest::mousePress(target, button, {}, target->mapFrom(about(), at));
  }
};

TEST_F(AboutTest, OpensFramelessOverTheMainWindowWhereverItStands) {
  for (QPoint corner : {QPoint(0, 0), QPoint(300, 200), QPoint(37, 451)}) {
    platform::qt::windowOf(window())->move(corner);
    // Read back after the move, so the expected place follows the frame's real corner: (300, 200)
    // gives (313, 272).
    const QPoint mainCorner = platform::qt::windowOf(window())->frameGeometry().topLeft();
    open();
    ASSERT_TRUE(form2().Visible());
    EXPECT_EQ(about()->frameGeometry().topLeft(), mainCorner + QPoint(13, 72))
        << corner.x() << ", " << corner.y();
    EXPECT_EQ(form2().Left(), window().Left() + 195.0f);  // 13 pixels in twips
    EXPECT_EQ(about()->frameGeometry().size(), QSize(171, 150));
    // These differ by the width of any frame, so equality means there is none.
    EXPECT_EQ(about()->geometry(), about()->frameGeometry());
    EXPECT_TRUE(about()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about()->windowTitle().toStdString(), "バージョン情報");
    EXPECT_FALSE(window().Enabled());
    // Kept in front of the main window by the window system.
    EXPECT_EQ(about()->windowHandle()->transientParent(), platform::qt::windowOf(window())->windowHandle());
    pressAbout(Qt::LeftButton);
    ASSERT_FALSE(form2().Loaded());
  }
}

TEST_F(AboutTest, MainWindowTakesNoInputWhileItIsOpen) {
  pressCell(3, 7);
  // Counted after the first press, so a reply already on the board is part of the baseline.
  const int circles = Engine::stones(kFirstPlayer), crosses = Engine::stones(kSecondPlayer);
  open();

  pressCell(4, 7);
  auto* main = qobject_cast<QMainWindow*>(platform::qt::windowOf(window()));
  QMenuBar* bar = main->menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().at(0)).center());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // Disabling a widget doesn't stop close(), so the main window has to refuse the close event
  // itself to stay loaded.
  platform::qt::windowOf(window())->close();

  EXPECT_TRUE(window().Loaded());
  EXPECT_EQ(Engine::stones(kFirstPlayer), circles);
  EXPECT_EQ(Engine::stones(kSecondPlayer), crosses);
  EXPECT_TRUE(form2().Visible());
}

class AboutCloseTest : public AboutTest, public ::testing::WithParamInterface<Qt::MouseButton> {};

TEST_P(AboutCloseTest, AnyButtonAnywhereClosesItAndTheGameGoesOn) {
  chooseLevel(2);  // the reply goes on top of (3, 7)
  pressCell(3, 7);
  // The first and last pixels of the 171 x 150 window, and a point inside.
  for (QPoint at : {QPoint(0, 0), QPoint(170, 149), QPoint(85, 100)}) {
    open();
    pressAbout(GetParam(), at);
    EXPECT_FALSE(form2().Loaded());
    EXPECT_TRUE(window().Enabled());
  }
  pressCell(4, 7);
  EXPECT_EQ(Engine::getBordState(4, 7), kFirstPlayer);
  // One reply to each of the two presses; the presses that closed the window placed no stone.
  EXPECT_EQ(Engine::stones(kSecondPlayer), 2);
}

INSTANTIATE_TEST_SUITE_P(Buttons, AboutCloseTest,
                         ::testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton), buttonName);

TEST_F(AboutTest, KeysDoNotCloseIt) {
  open();
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_X, Qt::Key_F4}) {
    QTest::keyClick(about(), key);
    // With Qt::Key_F4 this is Alt+F4, sent to the widget without the window system acting on it.
    QTest::keyClick(about(), key, Qt::AltModifier);
  }
  EXPECT_TRUE(form2().Visible());
  EXPECT_FALSE(window().Enabled());
}

// However the about window closes, the main window takes input again.
TEST_F(AboutTest, AnyOtherCloseEnablesTheMainWindow) {
  // Repeated so that opening again after such a close is covered too.
  for (int i = 0; i < 3; ++i) {
    open();
    about()->close();
    EXPECT_FALSE(form2().Loaded());
    EXPECT_TRUE(window().Enabled());
  }
  pressCell(3, 7);
  EXPECT_EQ(Engine::getBordState(3, 7), kFirstPlayer);
}

}  // namespace
