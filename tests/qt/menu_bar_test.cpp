// SPDX-License-Identifier: MIT
// The menu bar under the fonts and styles a desktop gives it: the three captions on
// one line inside the window's width, none folded away, the client area unchanged.
#include <QApplication>
#include <QFont>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <string>

#include "game_fixture.h"

namespace {

// The captions' places as the bar lays them out, and what they lack.
::testing::AssertionResult captionsOnOneLine(QMainWindow* main) {
  QMenuBar* bar = main->menuBar();
  if (bar->actions().size() != 3)
    return ::testing::AssertionFailure() << bar->actions().size() << " captions";
  int right = 0;
  const int top = bar->actionGeometry(bar->actions().at(0)).top();
  for (QAction* action : bar->actions()) {
    const QRect place = bar->actionGeometry(action);
    const std::string caption = action->text().toStdString();
    if (place.isEmpty() || !bar->rect().contains(place))
      return ::testing::AssertionFailure() << caption << " at " << place.x() << "+" << place.width()
                                           << " outside the bar, " << bar->width() << " wide";
    if (place.top() != top || place.left() < right)
      return ::testing::AssertionFailure() << caption << " not on the line, left to right";
    right = place.right();
  }
  // QMenuBar's only child is the extension button that holds folded captions.
  for (QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisible()) return ::testing::AssertionFailure() << "an extension button is shown";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult clientAreaExact(QMainWindow* main) {
  const QRect client = main->centralWidget()->geometry();
  const int bar = main->menuBar()->geometry().bottom() + 1;
  if (main->width() != 195 || client != QRect(0, bar, 195, 312) || main->height() != bar + 312)
    return ::testing::AssertionFailure()
           << "window " << main->width() << "x" << main->height() << ", client at " << client.y() << ", "
           << client.width() << "x" << client.height() << ", bar ends at " << bar;
  return ::testing::AssertionSuccess();
}

struct Desktop {
  const char* style;
  int menuPoints;  // the menu bar's font as a theme sets it
};

void PrintTo(const Desktop& d, std::ostream* out) { *out << d.style << " " << d.menuPoints << " pt"; }

// The theme's font for menu bars and the style, set before the program starts as a
// platform theme sets them, put back afterwards.
class MenuBarTest : public GameTest, public ::testing::WithParamInterface<Desktop> {
 protected:
  void SetUp() override {
    savedFont_ = QApplication::font("QMenuBar");
    savedStyle_ = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(GetParam().style)));
    setMenuPoints(GetParam().menuPoints);
    GameTest::SetUp();
  }
  void TearDown() override {
    GameTest::TearDown();
    QApplication::setFont(savedFont_, "QMenuBar");
    QApplication::setStyle(QStyleFactory::create(savedStyle_));
  }
  static void setMenuPoints(int points) {
    QFont font = QApplication::font();
    font.setPointSize(points);
    QApplication::setFont(font, "QMenuBar");
  }
  static QMainWindow* main() { return qobject_cast<QMainWindow*>(platform::qt::windowOf(window())); }

 private:
  QFont savedFont_;
  QString savedStyle_;
};

TEST_P(MenuBarTest, CaptionsStayOnOneLineAndTheClientAreaKeepsItsSize) {
  EXPECT_TRUE(captionsOnOneLine(main()));
  EXPECT_TRUE(clientAreaExact(main()));
}

// The theme's font where it fits; only where it doesn't, a smaller one.
TEST_P(MenuBarTest, KeepsTheThemesFontWhereItFits) {
  QMenuBar* bar = main()->menuBar();
  QMenuBar plain;
  plain.setFont(QApplication::font("QMenuBar"));
  for (QAction* action : bar->actions()) plain.addAction(action->text());
  if (plain.sizeHint().width() <= 195) {
    EXPECT_EQ(bar->font(), QApplication::font("QMenuBar"));
  } else {
    EXPECT_LT(QFontInfo(bar->font()).pixelSize(), QFontInfo(QApplication::font("QMenuBar")).pixelSize());
    EXPECT_EQ(bar->font().family(), QApplication::font("QMenuBar").family());
  }
}

// The desktop's font changes while the program runs.
TEST_P(MenuBarTest, FollowsAThemeChangeWhileRunning) {
  for (int points : {11, 8, GetParam().menuPoints}) {
    setMenuPoints(points);
    EXPECT_TRUE(captionsOnOneLine(main())) << points << " pt";
    EXPECT_TRUE(clientAreaExact(main())) << points << " pt";
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, MenuBarTest,
                         ::testing::Values(Desktop{"Fusion", 9}, Desktop{"Fusion", 10}, Desktop{"Fusion", 11},
                                           Desktop{"Windows", 9}, Desktop{"Windows", 11}),
                         [](const auto& info) {
                           return std::string(info.param.style) + std::to_string(info.param.menuPoints) +
                                  "pt";
                         });

}  // namespace
