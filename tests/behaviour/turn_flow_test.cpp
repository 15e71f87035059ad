// SPDX-License-Identifier: MIT
// The flow of turns, driven by mouse presses on the board surface.
#include <cmath>
#include <ostream>
#include <string>

#include "fixture.h"

using namespace Value;

namespace {

class TurnFlowTest : public GameTest {};

// ---- where a press lands ----

struct PressCase {
  float x;
  float y;
  int column;  // -1: the press is ignored
  int row;
};

void PrintTo(const PressCase& c, std::ostream* out) {
  *out << "(" << c.x << ", " << c.y << ") -> (" << c.column << ", " << c.row << ")";
}

class PressMappingTest : public GameTest, public ::testing::WithParamInterface<PressCase> {};

std::string pressName(const ::testing::TestParamInfo<PressCase>& info) {
  auto number = [](std::string& name, float v) {
    if (v < 0) name += "minus";
    name += std::to_string(static_cast<int>(std::lround(std::fabs(v) * 100)));
  };
  std::string name = "x";
  number(name, info.param.x);
  name += "_y";
  number(name, info.param.y);
  return name;
}

// Column c is filled from the bottom up to row r + 1, so that the pressed cell (c, r)
// can take a stone; two players, so no reply.
TEST_P(PressMappingTest, PlacesTheStoneInThePressedCellOrIgnoresThePress) {
  const PressCase& c = GetParam();
  if (!deliverable(c.x) || !deliverable(c.y)) GTEST_SKIP() << "the window system delivers no such position";
  chooseMode(1);
  const int column = c.column >= 0 ? c.column : 2;
  const int row = c.row >= 0 ? c.row : 0;
  for (int r = 7; r > row; --r) place({{column, r, r % 2 == 0 ? kFirstPlayer : kSecondPlayer}});
  const int before = Engine::stones(kFirstPlayer) + Engine::stones(kSecondPlayer);

  press(c.x, c.y);

  const int after = Engine::stones(kFirstPlayer) + Engine::stones(kSecondPlayer);
  if (c.column < 0) {
    EXPECT_EQ(after, before);
    EXPECT_EQ(CurrentPlayer, kFirstPlayer);
  } else {
    EXPECT_EQ(Engine::getBordState(c.column, c.row), kFirstPlayer);
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(CurrentPlayer, kSecondPlayer);
  }
}

INSTANTIATE_TEST_SUITE_P(Bounds, PressMappingTest,
                         ::testing::Values(
                             // across, on the bottom row
                             PressCase{5, 150, -1, -1}, PressCase{5.25f, 150, 0, 7}, PressCase{6, 150, 0, 7},
                             PressCase{24, 150, 0, 7}, PressCase{25, 150, 1, 7}, PressCase{164, 150, 7, 7},
                             PressCase{165, 150, -1, -1}, PressCase{-3, 150, -1, -1},
                             PressCase{300, 150, -1, -1},
                             // X - 5 is rounded before the division: 19.5 goes to 20, column 1
                             PressCase{24.5f, 150, 1, 7}, PressCase{24.4f, 150, 0, 7},
                             // down, in column 3 (X 72) stacked up to the row below
                             PressCase{72, 5, -1, -1}, PressCase{72, 6, 3, 0}, PressCase{72, 24, 3, 0},
                             PressCase{72, 25, 3, 1}, PressCase{72, 164, 3, 7}, PressCase{72, 165, -1, -1},
                             PressCase{72, 24.5f, 3, 1}),
                         pressName);

// Between 164.5 and 165 a press is inside the bounds but rounds to column 8 (or row
// 8): the engine refuses a cell off the board, and the turn stays.
TEST_F(TurnFlowTest, PressRoundingOffTheBoardIsRefused) {
  chooseMode(1);
  if (!deliverable(164.75f)) GTEST_SKIP() << "the window system delivers no such position";
  const float presses[][2] = {{164.75f, 150}, {72, 164.75f}};
  for (const auto& at : presses) {
    press(at[0], at[1]);
    EXPECT_EQ(Engine::stones(kFirstPlayer) + Engine::stones(kSecondPlayer), 0);
    EXPECT_EQ(CurrentPlayer, kFirstPlayer);
    EXPECT_EQ(GameState, kInPlay);
  }
}

// ---- every button plays ----

class ButtonTest : public GameTest, public ::testing::WithParamInterface<driver::Button> {};

TEST_P(ButtonTest, PlaysAndIsAnswered) {
  press(72, 150, GetParam());
  EXPECT_EQ(Engine::getBordState(3, 7), kFirstPlayer);
  EXPECT_EQ(Engine::stones(kSecondPlayer), 1);
  EXPECT_EQ(CurrentPlayer, kFirstPlayer);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonTest,
                         ::testing::Values(driver::Button::kLeft, driver::Button::kRight,
                                           driver::Button::kMiddle),
                         buttonName);

// ---- one exchange against the computer ----

TEST_F(TurnFlowTest, OneExchangeAgainstTheStrongComputer) {
  chooseLevel(2);
  press(72, 150);
  EXPECT_EQ(Engine::getBordState(3, 7), kFirstPlayer);
  // The computer's stone goes on top of the person's.
  EXPECT_EQ(Engine::getBordState(3, 6), kSecondPlayer);
  EXPECT_EQ(Engine::stones(kFirstPlayer), 1);
  EXPECT_EQ(Engine::stones(kSecondPlayer), 1);
  EXPECT_EQ(CurrentPlayer, kFirstPlayer);
  EXPECT_EQ(GameState, kInPlay);
}

struct RefusedCase {
  const char* name;
  std::initializer_list<Stone> board;
  float x;
  float y;
};

TEST_F(TurnFlowTest, RefusedPressChangesNothingAndGetsNoReply) {
  const RefusedCase cases[] = {
      {"floating cell", {}, 72, 30},
      {"occupied by the person", {{3, 7, kFirstPlayer}, {4, 7, kSecondPlayer}}, 72, 150},
      {"occupied by the computer", {{3, 7, kFirstPlayer}, {4, 7, kSecondPlayer}}, 92, 150},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    choose(window().M_NewGame);
    place(c.board);
    const int circles = Engine::stones(kFirstPlayer), crosses = Engine::stones(kSecondPlayer);
    // A refused stone still redraws the board.
    paintIntoBoard({6, 6, 4, 4}, kMagenta);
    const int paints = boardPaints();

    press(c.x, c.y);

    EXPECT_EQ(Engine::stones(kFirstPlayer), circles);
    EXPECT_EQ(Engine::stones(kSecondPlayer), crosses);
    EXPECT_EQ(CurrentPlayer, kFirstPlayer);
    EXPECT_EQ(GameState, kInPlay);
    EXPECT_FALSE(boardImage().at(6, 6) == kMagenta);
    EXPECT_GT(boardPaints(), paints);
  }
}

// ---- the end of a game ----

// A game ends on the person's four, on the computer's, and on a four that is on the
// board already (put there through the engine): the end test is asked after every
// stone, also one that was refused. No reply follows the end, the banner is up, and
// CurrentPlayer stays the winner. Each four ends in (3, 7).
TEST_F(TurnFlowTest, FourInARowEndsTheGame) {
  struct EndCase {
    const char* name;
    void (*setUp)();
    int level;
    int column, row;  // the cell pressed
    std::int32_t winner;
    int crosses;  // on the board at the end
  };
  const EndCase cases[] = {
      {"the person's four", placeThreeCirclesUnderThreeCrosses, 0, 3, 7, kFirstPlayer, 3},
      {"a four already there, pressed on a refused cell",
       [] {
         place({{0, 7, kFirstPlayer}, {1, 7, kFirstPlayer}, {2, 7, kFirstPlayer}, {3, 7, kFirstPlayer}});
       },
       0, 3, 7, kFirstPlayer, 0},
      {"the computer's four", placeThreeCrossesUnderTwoCircles, 2, 7, 7, kSecondPlayer, 4},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    choose(window().M_NewGame);
    chooseLevel(c.level);
    c.setUp();
    pressCell(c.column, c.row);
    EXPECT_EQ(GameState, kFinished);
    EXPECT_EQ(CurrentPlayer, c.winner);
    EXPECT_EQ(Engine::getBordState(3, 7), c.winner);
    EXPECT_EQ(Engine::stones(kSecondPlayer), c.crosses);
    EXPECT_TRUE(window().Img_Res->Visible());
  }
}

// When the banner comes up, the board shows the winning stone, the mark is in the
// banner and the game is already finished.
TEST_F(TurnFlowTest, BannerComesUpLastOnAWin) {
  bool shown = false, finished = false, stoneDrawn = false, markDrawn = false;
  driver::onShow(*window().Img_Res, [&] {
    shown = true;
    finished = GameState == kFinished;
    stoneDrawn = sameRegion(boardImage(), {66, 146}, tilesPicture(), {22, 0}, {20, 22});
    markDrawn = sameRegion(bannerImage(), {19, 26}, marksPicture(), {0, 0}, {16, 16});
  });
  placeThreeCirclesUnderThreeCrosses();
  pressCell(3, 7);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(finished);
  EXPECT_TRUE(stoneDrawn);
  EXPECT_TRUE(markDrawn);
}

enum class Restart { kPressOnTheBoard, kClickOnTheBanner, kNewGame };

class RestartTest : public GameTest, public ::testing::WithParamInterface<Restart> {};

std::string restartName(const ::testing::TestParamInfo<Restart>& info) {
  switch (info.param) {
    case Restart::kPressOnTheBoard:
      return "PressOnTheBoard";
    case Restart::kClickOnTheBanner:
      return "ClickOnTheBanner";
    default:
      return "NewGame";
  }
}

TEST_P(RestartTest, FinishedGameStartsAgainAndNextPressPlays) {
  chooseMode(1);
  placeThreeCirclesUnderThreeCrosses();
  pressCell(3, 7);
  ASSERT_EQ(GameState, kFinished);

  // Outside the bounds nothing happens, also to a finished game: the bounds are
  // strict, so exactly 5 and 165 are outside too.
  for (driver::Point outside :
       {driver::Point{5, 5}, driver::Point{5, 150}, driver::Point{150, 5}, driver::Point{165, 150},
        driver::Point{150, 165}, driver::Point{165, 165}, driver::Point{170, 100}})
    press(static_cast<float>(outside.x), static_cast<float>(outside.y));
  EXPECT_EQ(GameState, kFinished);
  EXPECT_TRUE(window().Img_Res->Visible());

  switch (GetParam()) {
    case Restart::kPressOnTheBoard:
      pressCell(5, 7);  // below the banner
      break;
    case Restart::kClickOnTheBanner:
      press(72, 90);  // the banner covers the middle rows
      break;
    case Restart::kNewGame:
      choose(window().M_NewGame);
      break;
  }
  EXPECT_EQ(GameState, kInPlay);
  EXPECT_EQ(CurrentPlayer, kFirstPlayer);
  EXPECT_FALSE(window().Img_Res->Visible());
  EXPECT_EQ(Engine::stones(kFirstPlayer) + Engine::stones(kSecondPlayer), 0)
      << "the restarting press placed a stone";
  EXPECT_EQ(GameMode, kTwoPlayers);

  pressCell(5, 7);
  EXPECT_EQ(Engine::getBordState(5, 7), kFirstPlayer);
}

INSTANTIATE_TEST_SUITE_P(Ways, RestartTest,
                         ::testing::Values(Restart::kPressOnTheBoard, Restart::kClickOnTheBanner,
                                           Restart::kNewGame),
                         restartName);

TEST_F(TurnFlowTest, NewGameInTheMiddleOfAGame) {
  chooseMode(1);
  pressCell(3, 7);
  pressCell(3, 6);
  pressCell(4, 7);
  ASSERT_EQ(CurrentPlayer, kSecondPlayer);
  choose(window().M_NewGame);
  EXPECT_EQ(Engine::stones(kFirstPlayer) + Engine::stones(kSecondPlayer), 0);
  EXPECT_EQ(CurrentPlayer, kFirstPlayer);
  EXPECT_EQ(GameState, kInPlay);
  EXPECT_FALSE(window().Img_Res->Visible());
  EXPECT_EQ(GameMode, kTwoPlayers);
  EXPECT_TRUE(window().M_GM(1).Checked());
}

// ---- two players, and a full board ----

TEST_F(TurnFlowTest, TwoPlayersAlternateAndTheComputerNeverMoves) {
  chooseMode(1);
  const std::int32_t expected[] = {kFirstPlayer, kSecondPlayer, kFirstPlayer, kSecondPlayer};
  for (int i = 0; i < 4; ++i) {
    pressCell(i, 7);
    EXPECT_EQ(Engine::getBordState(i, 7), expected[i]);
    EXPECT_EQ(Engine::stones(kFirstPlayer) + Engine::stones(kSecondPlayer), i + 1);
  }
}

// Two quick presses are a double-click only where they lie together: on two cells
// they are two moves, on one cell one move (a double-click counts as one press).
TEST_F(TurnFlowTest, QuickPressesPlayAsOftenAsTheyArePresses) {
  chooseMode(1);
  driver::quickClicks(*window().Main_PB, {15, 155}, {35, 155});
  EXPECT_EQ(Engine::getBordState(0, 7), kFirstPlayer);
  EXPECT_EQ(Engine::getBordState(1, 7), kSecondPlayer);
  choose(window().M_NewGame);
  driver::quickClicks(*window().Main_PB, {55, 155}, {55, 155});
  EXPECT_EQ(Engine::getBordState(2, 7), kFirstPlayer);
  EXPECT_EQ(Engine::stones(kFirstPlayer) + Engine::stones(kSecondPlayer), 1);
}

TEST_F(TurnFlowTest, FullBoardInTwoPlayerModeStaysInPlay) {
  chooseMode(1);
  ASSERT_EQ(fullBoardCode(0, 0), kFirstPlayer);
  fillBoardExcept({{0, 0, 0}});
  pressCell(0, 0);  // the 64th stone, no four
  ASSERT_EQ(Engine::getBordState(0, 0), kFirstPlayer);
  EXPECT_EQ(CurrentPlayer, kSecondPlayer);
  for (int column = 0; column < 8; ++column) {
    pressCell(column, 0);
    pressCell(column, 7);
  }
  EXPECT_EQ(GameState, kInPlay);
  EXPECT_EQ(CurrentPlayer, kSecondPlayer);
  EXPECT_FALSE(window().Img_Res->Visible());
  choose(window().M_NewGame);
  EXPECT_EQ(Engine::stones(kFirstPlayer) + Engine::stones(kSecondPlayer), 0);
}

// A mode switch doesn't start a new game: switched to one player while 200 is to
// move, the person plays the crosses and the computer answers with circles.
TEST_F(TurnFlowTest, ModeSwitchMidGameMakesThePersonPlayTheCrosses) {
  chooseMode(1);
  pressCell(3, 7);
  ASSERT_EQ(CurrentPlayer, kSecondPlayer);
  chooseMode(0);
  pressCell(4, 7);
  EXPECT_EQ(Engine::getBordState(4, 7), kSecondPlayer);
  EXPECT_EQ(Engine::stones(kFirstPlayer), 2);
  EXPECT_EQ(CurrentPlayer, kSecondPlayer);
}

// ... and so the person places the 64th stone, and the computer is asked for a move
// on a full board: it places nothing and the game stays in play.
TEST_F(TurnFlowTest, ComputersTurnOnAFullBoardIsRefusedHarmlessly) {
  chooseMode(1);
  ASSERT_EQ(fullBoardCode(2, 7), kFirstPlayer);
  pressCell(2, 7);
  ASSERT_EQ(fullBoardCode(7, 0), kSecondPlayer);
  fillBoardExcept({{7, 0, 0}});
  chooseMode(0);
  pressCell(7, 0);
  EXPECT_EQ(Engine::getBordState(7, 0), kSecondPlayer);
  EXPECT_EQ(CurrentPlayer, kFirstPlayer);
  EXPECT_EQ(GameState, kInPlay);
  EXPECT_FALSE(window().Img_Res->Visible());
  for (int column = 0; column < 8; ++column)
    for (int row = 0; row < 8; ++row)
      EXPECT_EQ(Engine::getBordState(column, row), fullBoardCode(column, row));
}

}  // namespace
