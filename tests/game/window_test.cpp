// The main window: its frame, its menus and the settings they hold.
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <cmath>
#include <string>
#include <vector>

#include "game_fixture.h"

using namespace Value;

namespace {

class WindowTest : public GameTest {};

TEST_F(WindowTest, FixedFrameAroundAClientAreaOfExactlyTheBackground) {
  auto* main = qobject_cast<QMainWindow*>(platform::qt::windowOf(window()));
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->windowTitle().toStdString(), "Tesselin Game");
  EXPECT_EQ(main->centralWidget()->geometry(), QRect(0, main->menuBar()->height(), 195, 312));
  EXPECT_EQ(main->height(), main->menuBar()->height() + 312);
  EXPECT_EQ(main->width(), 195);
  EXPECT_EQ(main->minimumSize(), main->maximumSize());
  EXPECT_FALSE(main->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(main->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(main->windowIcon().isNull());
  // The board surface and the banner where the layout puts them.
  EXPECT_EQ(platform::qt::widgetOf(*window().Main_PB)->geometry(), QRect(10, 22, 175, 174));
  EXPECT_EQ(platform::qt::widgetOf(*window().Img_Res)->geometry(), QRect(7, 58, 159, 66));
  EXPECT_FALSE(window().Img_Res->Visible());
  EXPECT_FALSE(platform::qt::widgetOf(*window().PB_TileData)->isVisible());
  EXPECT_FALSE(platform::qt::widgetOf(*window().PB_RESIMG)->isVisible());
}

// The menu tree as captions, submenus indented; "-" is a separator.
std::vector<std::string> menuTree(const QList<QAction*>& actions, const std::string& indent = "") {
  std::vector<std::string> lines;
  for (QAction* action : actions) {
    lines.push_back(indent + (action->isSeparator() ? "-" : action->text().toStdString()));
    if (action->menu() != nullptr) {
      auto sub = menuTree(action->menu()->actions(), indent + "  ");
      lines.insert(lines.end(), sub.begin(), sub.end());
    }
  }
  return lines;
}

TEST_F(WindowTest, MenuCaptionsAndOrder) {
  auto* main = qobject_cast<QMainWindow*>(platform::qt::windowOf(window()));
  const std::vector<std::string> expected = {
      "ファイル",       "  新規ゲーム", "  -",          "  ゲーム終了(&X)", "ゲーム設定",
      "  ゲームモード", "    1Pモード", "    2Pモード", "  難易度",         "    弱い",
      "    普通",       "    強い",     "ヘルプ",       "  ﾊﾞｰｼﾞｮﾝ情報",
  };
  EXPECT_EQ(menuTree(main->menuBar()->actions()), expected);
  EXPECT_EQ(QKeySequence::mnemonic(platform::qt::actionOf(*window().M_F_Quit)->text()),
            QKeySequence(Qt::ALT | Qt::Key_X));
  for (QAction* action : main->findChildren<QAction*>()) EXPECT_TRUE(action->shortcut().isEmpty());
}

int checkedIndex(const platform::MenuArray& array) {
  int checked = -1, count = 0;
  for (std::int16_t i = 0; i < array.Count(); ++i) {
    // What the menu shows, not what the platform remembers.
    if (platform::qt::actionOf(array(i))->isChecked()) checked = i, ++count;
    EXPECT_EQ(platform::qt::actionOf(array(i))->isChecked(), array(i).Checked());
  }
  return count == 1 ? checked : -1;
}

// Exactly one mode and one difficulty are marked after every choice.
TEST_F(WindowTest, OneModeAndOneDifficultyMarked) {
  struct Step {
    bool mode;  // else difficulty
    int index;
    int markedMode;
    int markedLevel;
    Value::Mode gameMode;
  };
  const Step steps[] = {
      {true, 0, 0, 0, kOnePlayer},   {true, 1, 1, 0, kTwoPlayers},  {true, 1, 1, 0, kTwoPlayers},
      {false, 2, 1, 2, kTwoPlayers}, {false, 1, 1, 1, kTwoPlayers}, {true, 0, 0, 1, kOnePlayer},
      {false, 1, 0, 1, kOnePlayer},  {false, 0, 0, 0, kOnePlayer},
  };
  EXPECT_EQ(checkedIndex(window().M_GM), 0);
  EXPECT_EQ(checkedIndex(window().M_GS_L), 0);
  EXPECT_EQ(GameMode, kOnePlayer);
  for (const Step& s : steps) {
    s.mode ? chooseMode(s.index) : chooseLevel(s.index);
    EXPECT_EQ(checkedIndex(window().M_GM), s.markedMode);
    EXPECT_EQ(checkedIndex(window().M_GS_L), s.markedLevel);
    EXPECT_EQ(GameMode, s.gameMode);
  }
}

// The difficulty lives in the engine: on an empty board the best reply is column 3,
// and only the random branch gives another. Strong never takes it; the branch is
// taken for 6554 of the 32768 draws at normal and for 16384 at weak, and then picks
// one of the 8 candidates, the best among them. Enough replies that a neighbouring
// percentage (25 at normal, 30 at weak) falls outside six standard deviations.
TEST_F(WindowTest, DifficultySetsTheEnginesRandomShare) {
  constexpr int kReplies = 20000;
  struct Level {
    int index;
    double branchShare;
  };
  const Level levels[] = {{2, 0.0}, {1, 6554.0 / 32768}, {0, 16384.0 / 32768}, {2, 0.0}};
  for (const Level& level : levels) {
    chooseLevel(level.index);
    int elsewhere = 0;
    for (int i = 0; i < kReplies; ++i) elsewhere += Engine::Think(kSecondPlayer) % 8 != 3;
    const double p = level.branchShare * 7 / 8;
    const double mean = kReplies * p, spread = 6 * std::sqrt(kReplies * p * (1 - p));
    EXPECT_GE(elsewhere, mean - spread) << "level " << level.index;
    EXPECT_LE(elsewhere, mean + spread) << "level " << level.index;
  }
}

// A settings choice changes nothing on the board and draws nothing.
TEST_F(WindowTest, SettingsChoiceNeitherStartsAGameNorRedraws) {
  chooseMode(1);
  pressCell(3, 7);
  pressCell(3, 6);
  pressCell(4, 7);
  paintIntoBoard(QRect(6, 6, 4, 4), Qt::magenta);
  const int paints = boardPaints();
  for (int i : {0, 1, 2}) chooseLevel(i);
  chooseMode(0);
  chooseMode(1);
  chooseMode(0);
  EXPECT_EQ(boardImage().pixelColor(6, 6), QColor(Qt::magenta));
  EXPECT_EQ(boardPaints(), paints);
  EXPECT_EQ(Engine::stones(kFirstPlayer), 2);
  EXPECT_EQ(Engine::stones(kSecondPlayer), 1);
  EXPECT_EQ(CurrentPlayer, kSecondPlayer);
  EXPECT_EQ(GameState, kInPlay);
}

TEST_F(WindowTest, NewGameKeepsModeAndDifficulty) {
  chooseMode(1);
  chooseLevel(1);
  pressCell(0, 7);
  choose(window().M_NewGame);
  EXPECT_EQ(checkedIndex(window().M_GM), 1);
  EXPECT_EQ(checkedIndex(window().M_GS_L), 1);
  EXPECT_EQ(GameMode, kTwoPlayers);
}

// Closing the main window through the system unloads it, and with it the program's
// last window.
TEST_F(WindowTest, SystemCloseUnloadsTheWindow) {
  pressCell(3, 7);
  platform::qt::windowOf(window())->close();
  EXPECT_FALSE(window().Loaded());
}

}  // namespace
