// SPDX-License-Identifier: MIT
// Play by keys: each key does what the press on the same cell does, the chosen
// column's outline shows from the first key until the next mouse press, and the
// about window closes with Escape or Enter.
#include <string>

#include "fixture.h"

using namespace Value;

namespace {

using driver::Key;

class KeyboardTest : public GameTest {
 protected:
  static void key(Key k) { driver::pressKey(window(), k); }
  static int stones() { return Engine::stones(kFirstPlayer) + Engine::stones(kSecondPlayer); }
  // The first column with room for a stone.
  static int openColumn() {
    for (int column = 0; column < 8; ++column)
      if (Engine::getBordState(column, 0) == 0) return column;
    return -1;
  }
};

// Two players, by arrows alone: the first arrow shows the chosen column (the fourth)
// without moving it, the next ones move it; Down, Space and Enter drop.
TEST_F(KeyboardTest, TwoPlayersPlayAWholeGameToTheBanner) {
  chooseMode(1);
  const Key moves[][2] = {{Key::kRight, Key::kDown}, {Key::kRight, Key::kSpace}, {Key::kLeft, Key::kReturn},
                          {Key::kRight, Key::kDown}, {Key::kLeft, Key::kSpace},  {Key::kRight, Key::kReturn},
                          {Key::kLeft, Key::kDown}};
  for (const auto& move : moves) {
    ASSERT_EQ(GameState, kInPlay);
    key(move[0]);
    key(move[1]);
  }
  for (int row : {7, 6, 5, 4}) EXPECT_EQ(Engine::getBordState(3, row), kFirstPlayer) << row;
  for (int row : {7, 6, 5}) EXPECT_EQ(Engine::getBordState(4, row), kSecondPlayer) << row;
  EXPECT_EQ(GameState, kFinished);
  EXPECT_TRUE(driver::shown(*window().Img_Res));
  EXPECT_EQ(CurrentPlayer, kFirstPlayer);  // the winner
}

// One player: the computer answers each stone dropped by a key, to the end of the
// game, and Space starts the next one.
TEST_F(KeyboardTest, OnePlayerPlaysAWholeGameAgainstTheComputer) {
  for (int move = 0; move < 64 && GameState == kInPlay; ++move) {
    const int before = stones();
    const int column = openColumn();
    ASSERT_GE(column, 0);
    key(driver::digitKey(column));
    key(Key::kReturn);
    ASSERT_GT(stones(), before);
    if (GameState == kInPlay) {
      EXPECT_EQ(stones(), before + 2) << "the computer's answer";
      EXPECT_EQ(CurrentPlayer, kFirstPlayer);
    }
  }
  ASSERT_EQ(GameState, kFinished);
  EXPECT_TRUE(driver::shown(*window().Img_Res));
  key(Key::kSpace);
  EXPECT_EQ(GameState, kInPlay);
  EXPECT_EQ(stones(), 0);
  EXPECT_FALSE(driver::shown(*window().Img_Res));
}

// Every digit chooses its column; 9, 0 and the other keys choose nothing.
TEST_F(KeyboardTest, DigitsChooseTheirColumn) {
  chooseMode(1);
  for (int column = 0; column < 8; ++column) {
    key(driver::digitKey(column));
    key(Key::kX);
    key(Key::kDown);
    EXPECT_EQ(Engine::getBordState(column, 7), column % 2 == 0 ? kFirstPlayer : kSecondPlayer) << column;
  }
  EXPECT_EQ(stones(), 8);
}

// The arrows stop at the edges of the board.
TEST_F(KeyboardTest, ArrowsStopAtTheEdges) {
  chooseMode(1);
  for (int i = 0; i < 10; ++i) key(Key::kLeft);
  key(Key::kDown);
  for (int i = 0; i < 10; ++i) key(Key::kRight);
  key(Key::kDown);
  EXPECT_EQ(Engine::getBordState(0, 7), kFirstPlayer);
  EXPECT_EQ(Engine::getBordState(7, 7), kSecondPlayer);
}

// A full column takes nothing, in either mode: the turn stays, no computer reply.
class KeyFullColumnTest : public KeyboardTest, public ::testing::WithParamInterface<int> {};

TEST_P(KeyFullColumnTest, IsRefused) {
  chooseMode(GetParam());
  for (int row = 7; row >= 0; --row) place({{2, row, row % 2 == 0 ? kFirstPlayer : kSecondPlayer}});
  for (Key drop : {Key::kReturn, Key::kSpace, Key::kDown}) {
    key(Key::kDigit3);
    key(drop);
  }
  EXPECT_EQ(stones(), 8);
  EXPECT_EQ(CurrentPlayer, kFirstPlayer);
  EXPECT_EQ(GameState, kInPlay);
  // The next column still plays.
  key(Key::kRight);
  key(Key::kReturn);
  EXPECT_EQ(Engine::getBordState(3, 7), kFirstPlayer);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeyFullColumnTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 0 ? "OnePlayer" : "TwoPlayers");
                         });

// While the banner shows, Enter and Space start the next game; the keys that
// choose or drop do nothing, as the board is covered.
class KeyRestartTest : public KeyboardTest, public ::testing::WithParamInterface<Key> {};

TEST_P(KeyRestartTest, StartsTheNextGame) {
  placeThreeCirclesUnderThreeCrosses();
  key(Key::kDigit4);
  key(Key::kReturn);
  ASSERT_EQ(GameState, kFinished);
  const int atTheEnd = stones();
  for (Key ignored : {Key::kLeft, Key::kRight, Key::kDown, Key::kDigit1, Key::kEscape}) key(ignored);
  EXPECT_EQ(GameState, kFinished);
  EXPECT_EQ(stones(), atTheEnd);

  key(GetParam());
  EXPECT_EQ(GameState, kInPlay);
  EXPECT_EQ(stones(), 0);
  EXPECT_EQ(CurrentPlayer, kFirstPlayer);
  EXPECT_FALSE(driver::shown(*window().Img_Res));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyRestartTest, ::testing::Values(Key::kReturn, Key::kSpace),
                         [](const ::testing::TestParamInfo<Key>& info) {
                           return std::string(info.param == Key::kReturn ? "Return" : "Space");
                         });

// The about window closes with Escape or Enter, in either mode, and the keys play
// again; other keys leave it, and the main window takes none while it is open.
class KeyAboutTest : public KeyboardTest, public ::testing::WithParamInterface<Key> {};

TEST_P(KeyAboutTest, ClosesTheAboutWindow) {
  for (int mode : {0, 1}) {
    chooseMode(mode);
    choose(window().M_H_ver);
    for (Key other : {Key::kSpace, Key::kX, Key::kDown, Key::kDigit1}) driver::pressKey(form2(), other);
    EXPECT_TRUE(form2().Visible());
    // Keys meant for the main window: it is disabled (in the browser they reach the
    // about window in front, which has no use for them).
    key(Key::kDigit1);
    key(Key::kDown);
    EXPECT_EQ(stones(), 0) << "the main window is disabled";

    driver::pressKey(form2(), GetParam());
    EXPECT_FALSE(form2().Loaded());
    EXPECT_TRUE(window().Enabled());
    key(Key::kDigit1);
    key(Key::kReturn);
    EXPECT_EQ(Engine::getBordState(0, 7), kFirstPlayer) << mode;
    EXPECT_EQ(stones(), mode == 0 ? 2 : 1);
    choose(window().M_NewGame);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyAboutTest, ::testing::Values(Key::kEscape, Key::kReturn),
                         [](const ::testing::TestParamInfo<Key>& info) {
                           return std::string(info.param == Key::kEscape ? "Escape" : "Return");
                         });

// ---- the chosen column's outline ----

// Shown over the column's grid lines once a key chose it, moved with it, and gone
// with the next mouse press: the board is then pixel for pixel what it was.
TEST_F(KeyboardTest, OutlineShowsTheChosenColumnUntilTheMousePresses) {
  const driver::Image before = boardImage();
  const driver::Image outline = driver::picture(":/art/cursor.png");
  for (int column : {2, 7, 0}) {
    key(driver::digitKey(column));
    const driver::Image shown = boardImage();
    const int x = 6 + 20 * column;
    EXPECT_TRUE(sameRegion(shown, {x, 6}, outline, {0, 0}, {2, 162})) << column;
    EXPECT_TRUE(sameRegion(shown, {x + 20, 6}, outline, {20, 0}, {2, 162})) << column;
    EXPECT_TRUE(sameRegion(shown, {x, 6}, outline, {0, 0}, {22, 2})) << column;
    EXPECT_TRUE(sameRegion(shown, {x, 166}, outline, {0, 160}, {22, 2})) << column;
    // Inside, the cells are untouched.
    EXPECT_TRUE(sameRegion(shown, {x + 2, 8}, before, {x + 2, 8}, {18, 158})) << column;
  }
  // A press in the margin, which plays nothing, hides it.
  press(2, 2);
  EXPECT_TRUE(sameRegion(boardImage(), {0, 0}, before, {0, 0}, {175, 174}));
  EXPECT_EQ(driver::presented(*window().Main_PB).pixels, boardImage().pixels);
}

// A mouse player never sees it: presses and the banner draw what they always drew,
// whatever the keys did before.
TEST_F(KeyboardTest, MousePlayAfterKeysDrawsNoOutline) {
  chooseMode(1);
  key(Key::kDigit5);
  key(Key::kReturn);  // a circle at (4, 7), the outline on column 4
  pressCell(5, 7);    // a cross beside it, the outline gone
  const driver::Image keysThenMouse = boardImage();
  choose(window().M_NewGame);
  pressCell(4, 7);
  pressCell(5, 7);
  EXPECT_TRUE(sameRegion(keysThenMouse, {0, 0}, boardImage(), {0, 0}, {175, 174}));
}

}  // namespace
