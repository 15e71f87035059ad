// SPDX-License-Identifier: MIT
// Double-clicks as the window system reports them: press, release, a second press
// that Qt turns into a double-click event, release. The second press raises no
// MouseDown and no Click anywhere, so a double-click acts as one press.
#include <QGuiApplication>
#include <QMainWindow>
#include <QStyleHints>
#include <QWindow>
#include <vector>

#include "game_fixture.h"

using namespace Value;

namespace {

// A mouse driven through Qt's handling of window-system events, the path real input
// takes: each event goes to the top-level window under the pointer, and Qt makes a
// press that follows the last one soon enough at the same place a double-click.
class Mouse {
 public:
  void click(QPoint global, Qt::MouseButton button = Qt::LeftButton) {
    send(global, button, button, QEvent::MouseButtonPress);
    send(global, Qt::NoButton, button, QEvent::MouseButtonRelease);
  }
  void doubleClick(QPoint global, Qt::MouseButton button = Qt::LeftButton) {
    click(global, button);
    click(global, button);
    // Whatever comes next is a gesture of its own.
    timestamp_ += 10 * QGuiApplication::styleHints()->mouseDoubleClickInterval();
  }

 private:
  // The topmost shown window under the point: an about window stands over the main
  // window.
  static QWindow* windowAt(QPoint global) {
    QWindow* under = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (!window->isVisible() || !window->frameGeometry().contains(global)) continue;
      if (under == nullptr || window->transientParent() == under) under = window;
    }
    return under;
  }
  void send(QPoint global, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type) {
    QWindow* window = windowAt(global);
    ASSERT_NE(window, nullptr) << global.x() << ", " << global.y();
    qt_handleMouseEvent(window, window->mapFromGlobal(QPointF(global)), QPointF(global), buttons, button,
                        type, Qt::NoModifier, static_cast<int>(++timestamp_));
    QCoreApplication::processEvents();
  }

  inline static unsigned timestamp_ = 1000;
};

// The mouse events a widget receives.
class MouseLog : public QObject {
 public:
  explicit MouseLog(QWidget* widget) { widget->installEventFilter(this); }
  std::vector<QEvent::Type> events;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        events.push_back(event->type());
        break;
      default:
        break;
    }
    return false;
  }
};

class DoubleClickTest : public GameTest {
 protected:
  static QWidget* board() { return platform::qt::widgetOf(*window().Main_PB); }
  static QPoint cell(std::int32_t column, std::int32_t row) {
    return board()->mapToGlobal(QPoint(15 + 20 * column, 15 + 20 * row));
  }
  Mouse mouse;
};

TEST_F(DoubleClickTest, ReachesTheBoardAsPressReleaseDoubleClickRelease) {
  MouseLog log(board());
  chooseMode(1);
  mouse.doubleClick(cell(2, 7));
  const std::vector<QEvent::Type> expected = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
  EXPECT_EQ(log.events, expected);
  // One stone, one turn.
  EXPECT_EQ(Engine::getBordState(2, 7), kFirstPlayer);
  EXPECT_EQ(Engine::stones(kFirstPlayer) + Engine::stones(kSecondPlayer), 1);
  EXPECT_EQ(CurrentPlayer, kSecondPlayer);
}

// After a win the first press starts a new game; the second places nothing.
TEST_F(DoubleClickTest, AfterAWinStartsANewGameAndPlacesNoStone) {
  placeThreeCirclesUnderThreeCrosses();
  pressCell(3, 7);
  ASSERT_EQ(GameState, kFinished);
  mouse.doubleClick(cell(5, 7));
  EXPECT_EQ(GameState, kInPlay);
  EXPECT_FALSE(window().Img_Res->Visible());
  EXPECT_EQ(Engine::stones(kFirstPlayer) + Engine::stones(kSecondPlayer), 0);
  EXPECT_EQ(CurrentPlayer, kFirstPlayer);
}

// The winning press shows the banner; the second press lands on the board beside it
// or, where the banner now covers the cell, on the banner. Either way it stays.
TEST_F(DoubleClickTest, ThatWinsLeavesTheBannerShown) {
  struct Case {
    const char* name;
    Stone win;
  };
  const Case cases[] = {{"bottom row, beside the banner", {3, 7, kFirstPlayer}},
                        {"under the banner", {4, 4, kFirstPlayer}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    choose(window().M_NewGame);
    // Three circles in a row that the win completes: across the bottom, or down
    // column 4.
    if (c.win.row == 7) {
      placeThreeCirclesUnderThreeCrosses();
    } else {
      place({{4, 7, kFirstPlayer}, {4, 6, kFirstPlayer}, {4, 5, kFirstPlayer}});
    }
    mouse.doubleClick(cell(c.win.column, c.win.row));
    EXPECT_EQ(GameState, kFinished);
    EXPECT_TRUE(window().Img_Res->Visible());
    EXPECT_EQ(Engine::getBordState(c.win.column, c.win.row), kFirstPlayer);
  }
}

// The first press closes the about window; the second lands on the main window,
// enabled again, and plays there, as a press of its own: Qt calls it the
// double-click's second press, but the first went to another window.
TEST_F(DoubleClickTest, OnTheAboutWindowClosesItAndTheSecondPressPlays) {
  choose(window().M_H_ver);
  ASSERT_TRUE(form2().Visible());
  // A point of the about window over the bottom row of the board.
  const QPoint over = cell(3, 7);
  ASSERT_TRUE(platform::qt::windowOf(form2())->frameGeometry().contains(over));
  mouse.doubleClick(over);
  EXPECT_FALSE(form2().Loaded());
  EXPECT_TRUE(window().Enabled());
  EXPECT_EQ(Engine::getBordState(3, 7), kFirstPlayer);
  EXPECT_EQ(Engine::stones(kFirstPlayer), 1);
}

// The form runtime itself: a double-click on a surface and on a window's client area
// raises one MouseDown and one Click.
class CountingForm final : public platform::Form {
 public:
  CountingForm() : Form({.caption = "counting", .clientWidth = 60, .clientHeight = 40}) {}
  platform::PictureBox* box = nullptr;
  int formPresses = 0, boxPresses = 0, boxClicks = 0;

 private:
  void CreateControls() override {
    box = AddPictureBox({.left = 0, .top = 0, .width = 30, .height = 40});
    box->MouseDown = [this](std::int16_t&, std::int16_t&, float&, float&) { ++boxPresses; };
    box->Click = [this] { ++boxClicks; };
  }
  void Form_MouseDown(std::int16_t&, std::int16_t&, float&, float&) override { ++formPresses; }
};

TEST(FormDoubleClickTest, RaisesOneMouseDownAndOneClick) {
  CountingForm form;
  form.Show();
  QMainWindow* shown = platform::qt::windowOf(form);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
  Mouse mouse;
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    mouse.doubleClick(platform::qt::widgetOf(*form.box)->mapToGlobal(QPoint(10, 10)), button);
    mouse.doubleClick(shown->centralWidget()->mapToGlobal(QPoint(45, 20)), button);
  }
  EXPECT_EQ(form.boxPresses, 3);
  EXPECT_EQ(form.boxClicks, 3);
  EXPECT_EQ(form.formPresses, 3);
  form.Unload();
}

}  // namespace
