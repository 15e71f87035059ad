// SPDX-License-Identifier: MIT
// The main window: its frame, its menus and the settings they hold.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixture.h"

using namespace Value;

namespace {

class WindowTest : public GameTest {};

TEST_F(WindowTest, FixedFrameAroundAClientAreaOfExactlyTheBackground) {
  EXPECT_EQ(driver::caption(window()), "Tesselin Game");
  const driver::Rect client = driver::clientRect(window());
  const driver::Rect outer = driver::outerRect(window());
  EXPECT_EQ(client.width, 195);
  EXPECT_EQ(client.height, 312);
  // The client area is the bottom of the window, below the title and the menu bar
  // (borders of an odd number of screen pixels round either way at 192 DPI).
  EXPECT_LE(std::abs(outer.height - client.y - client.height - client.x), 1);
  EXPECT_GT(client.y, client.x);
  const driver::Frame frame = driver::frame(window());
  EXPECT_TRUE(frame.titleBar);
  EXPECT_TRUE(frame.closeBox);
  EXPECT_FALSE(frame.minimizeBox);
  EXPECT_FALSE(frame.maximizeBox);
  EXPECT_FALSE(frame.resizable);
  EXPECT_TRUE(frame.icon);
  // The board surface and the banner where the layout puts them.
  EXPECT_EQ(driver::geometry(*window().Main_PB), (driver::Rect{10, 22, 175, 174}));
  EXPECT_EQ(driver::geometry(*window().Img_Res), (driver::Rect{7, 58, 159, 66}));
  EXPECT_TRUE(driver::shown(*window().Main_PB));
  EXPECT_FALSE(window().Img_Res->Visible());
  EXPECT_FALSE(driver::shown(*window().Img_Res));
  EXPECT_FALSE(driver::shown(*window().PB_TileData));
  EXPECT_FALSE(driver::shown(*window().PB_RESIMG));
}

TEST_F(WindowTest, MenuCaptionsAndOrder) {
  const std::vector<std::string> expected = {
      "ファイル",       "  新規ゲーム", "  -",          "  ゲーム終了(&X)", "ゲーム設定",
      "  ゲームモード", "    1Pモード", "    2Pモード", "  難易度",         "    弱い",
      "    普通",       "    強い",     "ヘルプ",       "  ﾊﾞｰｼﾞｮﾝ情報",
  };
  EXPECT_EQ(driver::menuTree(window()), expected);
  EXPECT_EQ(window().M_F_Quit->Caption(), "ゲーム終了(&X)");
}

int checkedIndex(const platform::MenuArray& array) {
  int checked = -1, count = 0;
  for (std::int16_t i = 0; i < array.Count(); ++i) {
    // What the menu shows, not what the platform remembers.
    if (driver::checkMarkShown(array(i))) checked = i, ++count;
    EXPECT_EQ(driver::checkMarkShown(array(i)), array(i).Checked());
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
  paintIntoBoard({6, 6, 4, 4}, kMagenta);
  const int paints = boardPaints();
  for (int i : {0, 1, 2}) chooseLevel(i);
  chooseMode(0);
  chooseMode(1);
  chooseMode(0);
  EXPECT_TRUE(boardImage().at(6, 6) == kMagenta);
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
  driver::close(window());
  EXPECT_FALSE(window().Loaded());
}

// F10 takes the keyboard to the menu bar.
TEST_F(WindowTest, F10OpensTheMenuBar) {
  driver::pressKey(window(), driver::Key::kF10);
  EXPECT_TRUE(driver::menuBarActive(window()));
}

}  // namespace
