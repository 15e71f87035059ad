// SPDX-License-Identifier: MIT
// A soak of the whole program: thousands of random clicks with every button, on and
// off the board and on the banner, menu choices, and about windows opened and closed
// by a click, each delivered as the mouse and the menus deliver it. Every click on
// the main window is checked for what it may do to the stones and the turn; after
// every burst the board on screen, the alternation of the stones and the menus must
// still agree with the engine.
#include "soak.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <random>
#include <string>

#include "game_fixture.h"

using namespace Value;
using soak::Snapshot;

namespace {

// The resident memory of this process, in KiB.
long residentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

const QImage& tiles() {
  static const QImage image = QImage(":/art/tiles.png").convertToFormat(QImage::Format_RGB32);
  return image;
}

// The one checked item of a menu array, as the menu shows it; -1 unless exactly one.
int checkedIndex(const platform::MenuArray& array) {
  int checked = -1, count = 0;
  for (std::int16_t i = 0; i < array.Count(); ++i)
    if (platform::qt::actionOf(array(i))->isChecked()) checked = i, ++count;
  return count == 1 ? checked : -1;
}

class SoakTest : public GameTest {
 protected:
  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  Qt::MouseButton anyButton() {
    constexpr Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    return buttons[uniform(0, 2)];
  }

  // A press and release at `at` of a window's client area, delivered as the window
  // system would: to the widget under the point, a disabled one included (QTest's
  // own functions would warn of every event such a widget refuses).
  static void click(QWidget* area, QPoint at, Qt::MouseButton button) {
    QWidget* target = area->childAt(at);
    if (target == nullptr) target = area;
    const QPointF local = target->mapFrom(area, at), global = area->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
  }
  // What the program's event loop does between two inputs: posted events delivered,
  // unloaded windows deleted.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static QWidget* mainArea() { return platform::qt::windowOf(window())->centralWidget(); }
  static QWidget* aboutArea() { return platform::qt::windowOf(form2())->centralWidget(); }

  QPoint mainWindowPoint() {
    const soak::Point at = soak::mainWindowPoint(random_);
    return {at.x, at.y};
  }

  void checkBurst() const {
    // Every cell shows the tile of what the engine holds there.
    for (std::int32_t row = 0; row < 8; ++row) {
      for (std::int32_t column = 0; column < 8; ++column) {
        const std::int32_t code = Engine::getBordState(column, row);
        const int tile = code == kFirstPlayer ? 22 : code == kSecondPlayer ? 44 : 0;
        ASSERT_TRUE(sameRegion(boardImage(), {6 + 20 * column, 6 + 20 * row}, tiles(), {tile, 0}, {20, 20}))
            << column << ", " << row << " holds " << code;
      }
    }
    // The stones alternate from a circle: in play the side to move has placed as many
    // as the other side has, after a win the winner placed the last.
    const int lead = Engine::stones(kFirstPlayer) - Engine::stones(kSecondPlayer);
    if (GameState == kInPlay) {
      EXPECT_EQ(lead, CurrentPlayer == kFirstPlayer ? 0 : 1);
    } else {
      EXPECT_EQ(lead, CurrentPlayer == kFirstPlayer ? 1 : 0);
    }
    EXPECT_EQ(window().Img_Res->Visible(), GameState == kFinished);
    // Exactly one mode and one difficulty are checked: the ones chosen last.
    EXPECT_EQ(checkedIndex(window().M_GM), GameMode == kOnePlayer ? 0 : 1);
    EXPECT_EQ(checkedIndex(window().M_GS_L), level_);
    EXPECT_EQ(window().Enabled(), !form2().Loaded());
  }

  std::mt19937 random_{soak::kSeed};
  int level_ = 0;
};

TEST_F(SoakTest, RandomClicksMenusAndAboutWindowsKeepScreenTurnsAndMenusInStep) {
  const int events = soak::eventCount(5000);
  const long startKiB = residentKiB();
  int wins = 0, aboutClosed = 0, ignoredWhileAbout = 0;
  for (int event = 1; event <= events; ++event) {
    if (form2().Loaded()) {
      if (uniform(0, 2) == 0) {
        click(aboutArea(), {uniform(0, 170), uniform(0, 149)}, anyButton());
        ASSERT_FALSE(form2().Loaded());
        ++aboutClosed;
      } else {
        // The main window takes no input meanwhile.
        const Snapshot before = Snapshot::now();
        click(mainArea(), mainWindowPoint(), anyButton());
        ASSERT_EQ(Snapshot::now(), before);
        ++ignoredWhileAbout;
      }
    } else {
      const int kind = uniform(0, 99);
      if (kind < 70) {
        const Snapshot before = Snapshot::now();
        click(mainArea(), mainWindowPoint(), anyButton());
        const Snapshot after = Snapshot::now();
        soak::checkClick(before, after);
        wins += before.state == kInPlay && after.state == kFinished;
      } else if (kind < 75) {
        choose(window().M_NewGame);
      } else if (kind < 85) {
        chooseMode(uniform(0, 1));
      } else if (kind < 95) {
        level_ = uniform(0, 2);
        chooseLevel(level_);
      } else {
        choose(window().M_H_ver);
        ASSERT_TRUE(form2().Visible());
      }
    }
    settle();
    if (HasFailure()) FAIL() << "at event " << event;
    if (event % soak::kBurst == 0 || event == events) {
      checkBurst();
      if (HasFailure()) FAIL() << "after event " << event;
    }
  }
  const long endKiB = residentKiB();
  std::printf(
      "soak: %d events, %d wins, %d about windows closed by a click, %d clicks ignored meanwhile; "
      "VmRSS %ld KiB at start, %ld KiB at end\n",
      events, wins, aboutClosed, ignoredWhileAbout, startKiB, endKiB);
  // The run reached what it is meant to stir.
  EXPECT_GT(wins, 0);
  EXPECT_GT(aboutClosed, 0);
  EXPECT_GT(ignoredWhileAbout, 0);
}

}  // namespace
