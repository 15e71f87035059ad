// SPDX-License-Identifier: MIT
// What a screen reader finds on the Qt backend, read through Qt's accessibility
// interfaces as the AT-SPI bridge reads them (accessibility_atspi_test.py reads the
// same over AT-SPI itself): the board as a table of 64 named cells, the focused
// cell, and the last announcement as the board's description.
#include <QAccessible>
#include <QKeyEvent>
#include <QMainWindow>
#include <string>
#include <vector>

#include "game_fixture.h"

using namespace Value;

namespace {

class AccessibilityTest : public GameTest {
 protected:
  // The last announcement. The events that carry it need a bridge, which the
  // offscreen platform hasn't; accessibility_atspi_test.py sees them arrive.
  // What one event brought is said once the program has handled it.
  static std::string announced() {
    QCoreApplication::processEvents();
    return board()->text(QAccessible::Description).toStdString();
  }
  static QAccessibleInterface* board() {
    return QAccessible::queryAccessibleInterface(platform::qt::widgetOf(*window().Main_PB));
  }
  static std::string name(QAccessibleInterface* iface) {
    return iface->text(QAccessible::Name).toStdString();
  }
  static std::string cell(int column, int row) {
    return name(board()->tableInterface()->cellAt(row, column));
  }
  static void key(Qt::Key k) { QTest::keyClick(platform::qt::windowOf(window()), k); }
};

TEST_F(AccessibilityTest, TheBoardIsATableOfSixtyFourNamedCells) {
  QAccessibleInterface* table = board();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->role(), QAccessible::Table);
  EXPECT_EQ(name(table), "盤面");
  ASSERT_NE(table->tableInterface(), nullptr);
  EXPECT_EQ(table->tableInterface()->columnCount(), 8);
  EXPECT_EQ(table->tableInterface()->rowCount(), 8);
  ASSERT_EQ(table->childCount(), 64);
  EXPECT_EQ(name(table->child(0)), "1列 1行 空き");
  EXPECT_EQ(name(table->child(63)), "8列 8行 空き");
  EXPECT_EQ(table->child(8 * 2 + 7)->role(), QAccessible::Cell);
  EXPECT_EQ(cell(2, 7), "3列 8行 空き");
  EXPECT_EQ(table->indexOfChild(table->child(21)), 21);
  // Where the cell lies on the screen: its tile's square.
  const QPoint corner = platform::qt::widgetOf(*window().Main_PB)->mapToGlobal(QPoint(6 + 40, 6 + 140));
  EXPECT_EQ(table->tableInterface()->cellAt(7, 2)->rect(), QRect(corner, QSize(20, 20)));
  EXPECT_EQ(table->childAt(corner.x() + 10, corner.y() + 10), table->tableInterface()->cellAt(7, 2));
}

TEST_F(AccessibilityTest, TwoPlayersEveryStoneAndTheWinnerAreAnnounced) {
  chooseMode(1);
  EXPECT_EQ(announced(), "新しいゲーム");
  pressCell(4, 7);
  EXPECT_EQ(announced(), "○ 5列 8行");
  pressCell(4, 6);
  EXPECT_EQ(announced(), "× 5列 7行");
  EXPECT_EQ(cell(4, 6), "5列 7行 ×");
  choose(window().M_NewGame);
  EXPECT_EQ(announced(), "新しいゲーム");
  placeThreeCirclesUnderThreeCrosses();
  pressCell(3, 7);
  EXPECT_EQ(cell(3, 7), "4列 8行 ○");
  EXPECT_EQ(cell(0, 6), "1列 7行 ×");
  EXPECT_EQ(announced(), "○ 4列 8行。○の勝ち");
  press(QPointF(80, 80));
  EXPECT_EQ(announced(), "新しいゲーム");
  EXPECT_EQ(cell(3, 7), "4列 8行 空き");
}

// The person's stone and the computer's answer, said together.
TEST_F(AccessibilityTest, OnePlayerTheComputersAnswerIsAnnounced) {
  chooseLevel(2);
  key(Qt::Key_4);
  key(Qt::Key_Return);
  EXPECT_EQ(announced().rfind("あなた ○ 4列 8行。コンピューター × ", 0), 0u) << announced();
  EXPECT_EQ(cell(3, 7), "4列 8行 ○");
}

TEST_F(AccessibilityTest, KeysMoveTheFocusedCellAndAFullColumnIsSaid) {
  chooseMode(1);
  for (int row = 7; row >= 0; --row) place({{2, row, row % 2 == 0 ? kFirstPlayer : kSecondPlayer}});
  platform::qt::widgetOf(*window().Main_PB)->setFocus();
  key(Qt::Key_2);
  QAccessibleInterface* focused = board()->focusChild();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(name(focused), "2列 8行 空き");
  key(Qt::Key_Right);
  EXPECT_EQ(name(board()->focusChild()), "3列 1行 ○") << "a full column: its top cell";
  key(Qt::Key_Return);
  EXPECT_EQ(announced(), "3列は満杯です");
}

TEST_F(AccessibilityTest, TheAboutWindowDescribesItsPicture) {
  choose(window().M_H_ver);
  const std::string description = platform::qt::windowOf(form2())->accessibleDescription().toStdString();
  EXPECT_NE(description.find("たて・よこ・ななめ"), std::string::npos) << description;
  EXPECT_NE(description.find("４つ並べたほうの勝ちです"), std::string::npos) << description;
}

}  // namespace
