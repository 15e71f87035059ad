// SPDX-License-Identifier: MIT
// The engine's core, driven directly: placement, runs, scores and the
// computer's choice, with a scripted random source.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <deque>
#include <random>

#include "engine.h"
#include "known_answers.h"
#include "runs.h"

namespace gravcol {
namespace {

using known::Board;
using known::Query;

// Hands out the draws a test scripts and counts seeds and draws; running out
// of script is a test failure.
class ScriptedRandom final : public RandomSource {
 public:
  void seed(std::int64_t seconds) override {
    ++seeds;
    seededWith = seconds;
  }
  std::int32_t next() override {
    ++draws;
    if (script.empty()) {
      ADD_FAILURE() << "an unscripted draw";
      return 0;
    }
    const std::int32_t r = script.front();
    script.pop_front();
    return r;
  }
  std::deque<std::int32_t> script;
  int seeds = 0, draws = 0;
  std::int64_t seededWith = 0;
};

class EngineTest : public ::testing::Test {
 protected:
  void place(const Board& b) {
    for (const known::Stone& s : b) e.bord[s.col * 8 + s.row] = s.code;
  }
  std::int32_t ask(Query q, std::int32_t p, std::int32_t x, std::int32_t y) const {
    switch (q) {
      case Query::isEndGame:
        return e.isEndGame(p, x, y);
      case Query::findHorizontalStart:
        return e.findHorizontalStart(p, x, y);
      case Query::findFallingStart:
        return e.findFallingStart(p, x, y);
      case Query::findRisingStart:
        return e.findRisingStart(p, x, y);
      case Query::countHorizontal:
        return e.countHorizontal(p, e.findHorizontalStart(p, x, y));
      case Query::countVertical:
        return e.countVertical(p, x, y);
      case Query::countFallingDiagonal:
        return e.countFallingDiagonal(p, e.findFallingStart(p, x, y));
      case Query::countRisingDiagonal:
        return e.countRisingDiagonal(p, e.findRisingStart(p, x, y));
    }
    return -999;
  }
  // Think's total for each candidate in column order: own score plus half the opponent's.
  std::vector<std::int32_t> totals(std::int32_t p) {
    Engine::List list{};
    std::int32_t count = 0;
    e.listCandidates(list, count);
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < count; ++i)
      out.push_back(e.scoreCell(p, list[i]) + e.scoreCell(p == 100 ? 200 : 100, list[i]) / 2);
    return out;
  }

  ScriptedRandom random;
  Engine e{random};
};

// ---- placement ----

TEST_F(EngineTest, FreshBoardIsEmptyAndOnlyTheBottomRowIsPlaceable) {
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) {
      EXPECT_EQ(e.getBordState(x, y), 0);
      EXPECT_EQ(e.isSetStone(x, y), y == 7 ? 1 : 0) << x << "," << y;
    }
  EXPECT_EQ(e.rndPer, 0);
  EXPECT_EQ(e.rndSeeded, 0);
}

TEST_F(EngineTest, StonesStackFromTheBottomAndTakenCellsAreRefused) {
  EXPECT_EQ(e.setStone(100, 3, 7), 1);
  EXPECT_EQ(e.getBordState(3, 7), 100);
  EXPECT_EQ(e.setStone(200, 3, 7), 0);
  EXPECT_EQ(e.getBordState(3, 7), 100);
  const auto before = e.bord;
  EXPECT_EQ(e.setStone(200, 3, 5), 0);  // (3, 6) below it is empty
  EXPECT_EQ(e.bord, before);
  EXPECT_EQ(e.setStone(200, 3, 6), 1);
  EXPECT_EQ(e.getBordState(3, 6), 200);
}

TEST_F(EngineTest, FullColumnTakesNothing) {
  for (int y = 7; y >= 0; --y) ASSERT_EQ(e.setStone(y % 2 ? 100 : 200, 5, y), 1);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(e.isSetStone(5, y), 0);
}

// The bottom cell of a column is decided without looking "below" it, which in
// storage order is the top cell of the next column.
TEST_F(EngineTest, BottomRowIgnoresTheNextColumnsTopCell) {
  e.bord[4 * 8 + 0] = 200;  // top of column 4, stored right after (3, 7)
  EXPECT_EQ(e.isSetStone(3, 7), 1);
  EXPECT_EQ(e.isSetStone(3, 6), 0);
}

TEST_F(EngineTest, AnyCodeIsStoredAsGivenAndCodeZeroLeavesTheCellEmpty) {
  EXPECT_EQ(e.setStone(0, 2, 7), 1);
  EXPECT_EQ(e.getBordState(2, 7), 0);
  EXPECT_EQ(e.isSetStone(2, 7), 1);
  EXPECT_EQ(e.setStone(777, 2, 7), 1);
  EXPECT_EQ(e.getBordState(2, 7), 777);
  EXPECT_EQ(e.isSetStone(2, 7), 0);
  EXPECT_EQ(e.isSetStone(2, 6), 1);
  EXPECT_EQ(e.setStone(-5, 2, 6), 1);
  EXPECT_EQ(e.getBordState(2, 6), -5);
}

TEST_F(EngineTest, InitBordEmptiesTheBoardAndKeepsThePercentage) {
  e.setRndPer(40);
  e.rndSeeded = 1;
  e.setStone(100, 0, 7);
  e.setStone(200, 0, 6);
  e.initBord();
  for (std::int32_t c : e.bord) EXPECT_EQ(c, 0);
  EXPECT_EQ(e.rndPer, 40);
  EXPECT_EQ(e.rndSeeded, 1);
}

// ---- runs and the end test ----

class RunCases : public EngineTest, public ::testing::WithParamInterface<known::RunCase> {};

TEST_P(RunCases, Answer) {
  const known::RunCase& c = GetParam();
  place(c.board);
  const auto before = e.bord;
  EXPECT_EQ(ask(c.query, c.p, c.x, c.y), c.expected);
  EXPECT_EQ(e.bord, before);
}

INSTANTIATE_TEST_SUITE_P(KnownBoards, RunCases, ::testing::ValuesIn(known::kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- scores ----

TEST_F(EngineTest, RunWeights) {
  const std::int32_t table[][2] = {{-3, 0}, {0, 0}, {1, 1}, {2, 5}, {3, 25}, {4, 1000}, {5, 1000}, {8, 1000}};
  for (const auto& row : table) EXPECT_EQ(Engine::runWeight(row[0]), row[1]) << row[0];
}

struct ScoreCase {
  const char* name;
  Board board;
  std::int32_t p, s, expected;
};

class ScoreCases : public EngineTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreCases, Score) {
  place(GetParam().board);
  const auto before = e.bord;
  EXPECT_EQ(e.scoreCell(GetParam().p, GetParam().s), GetParam().expected);
  EXPECT_EQ(e.bord, before);  // the trial stone is gone again
}

INSTANTIATE_TEST_SUITE_P(
    KnownBoards, ScoreCases,
    ::testing::Values(
        // horizontal and vertical: 1 each; rising diagonal in columns 0..4, falling in 3..7
        ScoreCase{"EmptyColumn0", {}, 100, 56, 3}, ScoreCase{"EmptyColumn2", {}, 200, 58, 3},
        ScoreCase{"EmptyColumn3", {}, 100, 59, 4}, ScoreCase{"EmptyColumn4", {}, 200, 60, 4},
        ScoreCase{"EmptyColumn5", {}, 100, 61, 3}, ScoreCase{"EmptyColumn7", {}, 200, 63, 3},
        // between two stones of the other side only the rising diagonal has room
        ScoreCase{"NoRoomAlongTheRow", {{200, 1, 7}, {200, 3, 7}}, 100, 58, 1},
        // the vertical three passes through the row test: its far walk starts at column 0 + 3
        ScoreCase{"VerticalTestedAlongTheRowPasses", known::kThreeDownOfSecond, 100, 40, 26},
        // the vertical one fails: its far walk starts at column 1 + 1, the trial stone itself
        ScoreCase{"VerticalTestedAlongTheRowFails", {{100, 1, 7}}, 100, 58, 6},
        // the horizontal, rising and falling runs through the stone each start elsewhere;
        // only the rising two has room
        ScoreCase{
            "RunsStartBesideTheStone", {{100, 1, 7}, {100, 1, 6}, {200, 3, 7}, {100, 3, 6}}, 100, 58, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The room tests on their own: the board as given, the run's length passed
// in. Each walks outward from both ends of the run named by its start finder;
// the second walk starts n cells along the line from the start.
enum class Room { Horizontal, Rising, Falling };

struct RoomCase {
  const char* name;
  Board board;
  Room test;
  std::int32_t p, x, y, n, expected;
};

class RoomCases : public EngineTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(RoomCases, Answer) {
  const RoomCase& c = GetParam();
  place(c.board);
  const auto before = e.bord;
  switch (c.test) {
    case Room::Horizontal:
      EXPECT_EQ(e.isRoomHorizontal(e.findHorizontalStart(c.p, c.x, c.y), c.n), c.expected);
      break;
    case Room::Rising:
      EXPECT_EQ(e.isRoomRising(e.findRisingStart(c.p, c.x, c.y), c.n), c.expected);
      break;
    case Room::Falling:
      EXPECT_EQ(e.isRoomFalling(e.findFallingStart(c.p, c.x, c.y), c.n), c.expected);
      break;
  }
  EXPECT_EQ(e.bord, before);
}

const Board kFourThenOther{{100, 0, 7}, {100, 1, 7}, {100, 2, 7}, {100, 3, 7}, {200, 4, 7}};
const Board kThreeBetweenOthers{{200, 0, 7}, {100, 1, 7}, {100, 2, 7}, {100, 3, 7}, {200, 4, 7}};
// A falling two from (1, 5) to (2, 6), its lower end one cell above the bottom row.
const Board kFallingTwo{{100, 1, 5}, {100, 2, 6}};
// A rising two ending in the top right corner.
const Board kRisingTwoInCorner{{200, 6, 1}, {200, 7, 0}};

INSTANTIATE_TEST_SUITE_P(
    KnownBoards, RoomCases,
    ::testing::Values(
        // four or more pass on their length alone, with no room at all
        RoomCase{"FourWithoutRoom", kFourThenOther, Room::Horizontal, 100, 2, 7, 4, 1},
        RoomCase{"ThreeBetweenOthers", kThreeBetweenOthers, Room::Horizontal, 100, 2, 7, 3, 0},
        RoomCase{"ThreeOpenToTheRight",
                 {{200, 0, 7}, {100, 1, 7}, {100, 2, 7}, {100, 3, 7}},
                 Room::Horizontal,
                 100,
                 1,
                 7,
                 3,
                 1},
        // the run down column 1 ends one cell from the left edge; the right-hand walk from
        // column 0 + 3 finds (3, 5) to (7, 5) empty, but from column 0 + 1 it meets 200 at once
        RoomCase{"DownRunAlongTheRow", known::kThreeDownOfSecond, Room::Horizontal, 100, 0, 5, 3, 1},
        RoomCase{"OneStoppedAtOnce", known::kThreeDownOfSecond, Room::Horizontal, 100, 0, 5, 1, 0},
        // from (1, 5): up and left (0, 4), then down and right from (3, 7) to the bottom edge
        RoomCase{"FallingToTheBottomEdge", kFallingTwo, Room::Falling, 100, 2, 6, 2, 1},
        RoomCase{
            "FallingStoppedBelow", {{100, 1, 5}, {100, 2, 6}, {200, 3, 7}}, Room::Falling, 100, 2, 6, 2, 0},
        // from the corner (7, 0) nothing up and right; down and left from (5, 2) on
        RoomCase{"RisingFromTheCorner", kRisingTwoInCorner, Room::Rising, 200, 6, 1, 2, 1},
        RoomCase{
            "RisingStoppedBelow", {{200, 6, 1}, {200, 7, 0}, {100, 5, 2}}, Room::Rising, 200, 6, 1, 2, 0},
        // empty cells count as room even where no stone could go yet
        RoomCase{"FloatingCellsAreRoom", {{100, 0, 7}}, Room::Rising, 100, 0, 7, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// scoreCell against a look along each line from the cell with a stone of p in
// it, not through the counters and finders: the run across and along either
// diagonal both ways from the cell, and down the column from it; the empty
// cells beyond both ends; the run down the column tested along the row, from
// the left end of the run across. On boards from random play, for every empty
// cell (floating ones too) and odd codes as well.
TEST_F(EngineTest, ScoreMatchesALookAlongEachLine) {
  // How many cells after (x, y), one step (dx, dy) after another, hold code.
  auto beyond = [&](std::int32_t code, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
    std::int32_t k = 0;
    for (std::int32_t c = x + dx, r = y + dy; c >= 0 && c < 8 && r >= 0 && r < 8 && e.bord[c * 8 + r] == code;
         c += dx, r += dy)
      ++k;
    return k;
  };
  auto term = [](std::int32_t n, std::int32_t room) {
    if (n + room < 4) return 0;
    return n >= 4 ? 1000 : n == 3 ? 25 : n == 2 ? 5 : 1;
  };
  auto byLooking = [&](std::int32_t p, std::int32_t x, std::int32_t y) {
    e.bord[x * 8 + y] = p;
    const std::int32_t left = beyond(p, x, y, -1, 0), h = left + 1 + beyond(p, x, y, 1, 0);
    const std::int32_t ex = x - left, roomLeft = beyond(0, ex, y, -1, 0);
    const std::int32_t v = 1 + beyond(p, x, y, 0, 1);
    // the upper ends of the diagonal runs, and their lengths
    const std::int32_t up = beyond(p, x, y, 1, -1), r = up + 1 + beyond(p, x, y, -1, 1);
    const std::int32_t rx = x + up, ry = y - up;
    const std::int32_t upLeft = beyond(p, x, y, -1, -1), f = upLeft + 1 + beyond(p, x, y, 1, 1);
    const std::int32_t fx = x - upLeft, fy = y - upLeft;
    const std::int32_t total = term(h, roomLeft + beyond(0, ex + h - 1, y, 1, 0)) +
                               term(v, roomLeft + beyond(0, ex + v - 1, y, 1, 0)) +
                               term(r, beyond(0, rx, ry, 1, -1) + beyond(0, rx - r + 1, ry + r - 1, -1, 1)) +
                               term(f, beyond(0, fx, fy, -1, -1) + beyond(0, fx + f - 1, fy + f - 1, 1, 1));
    e.bord[x * 8 + y] = 0;
    return total;
  };
  std::mt19937 rng(7);
  for (int game = 0; game < 300; ++game) {
    e.initBord();
    const int stones = static_cast<int>(rng() % 48);
    for (int i = 0; i < stones; ++i) {
      const std::int32_t x = static_cast<std::int32_t>(rng() % 8);
      std::int32_t y = 7;
      while (y >= 0 && e.bord[x * 8 + y] != 0) --y;
      if (y >= 0) e.setStone(i % 2 ? 200 : 100, x, y);
    }
    for (std::int32_t x = 0; x < 8; ++x)
      for (std::int32_t y = 0; y < 8; ++y) {
        if (e.bord[x * 8 + y] != 0) continue;
        for (std::int32_t p : {100, 200, 0, 300}) {
          const std::int32_t want = byLooking(p, x, y);
          const auto before = e.bord;
          ASSERT_EQ(e.scoreCell(p, y * 8 + x), want)
              << "game " << game << ", code " << p << " at " << x << "," << y;
          ASSERT_EQ(e.bord, before);
        }
      }
  }
}

TEST_F(EngineTest, TotalsOfEveryCandidate) {
  EXPECT_EQ(totals(100), (std::vector<std::int32_t>{4, 4, 4, 6, 6, 4, 4, 4}));
  EXPECT_EQ(totals(200), (std::vector<std::int32_t>{4, 4, 4, 6, 6, 4, 4, 4}));
  place(known::kOpenThreeOfFirst);
  // both blocking cells: own 1 plus 1001 / 2
  EXPECT_EQ(totals(200), (std::vector<std::int32_t>{8, 501, 9, 12, 10, 501, 1, 8}));
}

TEST_F(EngineTest, CandidatesSkipFullColumnsAndKeepTheirColumns) {
  Engine::List list{};
  std::int32_t count = -1;
  e.listCandidates(list, count);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(list, (Engine::List{56, 57, 58, 59, 60, 61, 62, 63}));

  for (int y = 0; y < 8; ++y) e.bord[3 * 8 + y] = 100;
  e.bord[6 * 8 + 7] = 200;
  e.bord[6 * 8 + 6] = 100;
  e.listCandidates(list, count);
  ASSERT_EQ(count, 7);
  EXPECT_EQ((std::vector<std::int32_t>(list.begin(), list.begin() + count)),
            (std::vector<std::int32_t>{56, 57, 58, 60, 61, 46, 63}));
}

TEST_F(EngineTest, SortIsDescendingLeftmostFirstAndNotStable) {
  Engine::List list{56, 57, 58, 59, 60, 61, 62, 63};
  Engine::List scores{4, 4, 4, 6, 6, 4, 4, 4};
  Engine::sortByScore(list, scores, 8);
  EXPECT_EQ(list, (Engine::List{59, 60, 58, 56, 57, 61, 62, 63}));
  EXPECT_EQ(scores, (Engine::List{6, 6, 4, 4, 4, 4, 4, 4}));
}

// ---- the computer's choice ----

class ThinkCases : public EngineTest, public ::testing::WithParamInterface<known::ThinkCase> {};

TEST_P(ThinkCases, Choice) {
  place(GetParam().board);
  const auto before = e.bord;
  EXPECT_EQ(e.Think(GetParam().player), GetParam().expected);
  EXPECT_EQ(e.bord, before);
  EXPECT_EQ(random.draws, 0);  // rndPer 0 draws nothing and seeds nothing
  EXPECT_EQ(random.seeds, 0);
  EXPECT_EQ(e.rndSeeded, 0);
}

INSTANTIATE_TEST_SUITE_P(KnownBoards, ThinkCases, ::testing::ValuesIn(known::kThinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, AnyCodeButFirstPlaysAgainstFirst) {
  place(known::kWinOrBlock);
  // 300 is scored against 100, whose win it blocks in column 0
  EXPECT_EQ(e.Think(300), 32);
}

TEST_F(EngineTest, FullBoardHasNoCandidateAndChangesNothing) {
  for (int i = 0; i < 64; ++i) e.bord[i] = (i / 2) % 2 ? 100 : 200;
  e.setRndPer(40);
  const auto before = e.bord;
  EXPECT_EQ(e.Think(100), kNoCandidate);
  EXPECT_EQ(e.bord, before);
  EXPECT_EQ(random.draws, 0);
  EXPECT_EQ(e.rndSeeded, 0);
}

// Empty board, sorted to 59, 60, 58, 56, 57, 61, 62, 63. The first draw
// decides the branch, the second, if any, picks the index (r * 8 * 32769) >> 30.
struct DrawCase {
  std::int32_t rndPer;
  std::vector<std::int32_t> draws;
  std::int32_t expected;
};

class RandomBranch : public EngineTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(RandomBranch, ScriptedDraws) {
  e.setRndPer(GetParam().rndPer);
  random.script.assign(GetParam().draws.begin(), GetParam().draws.end());
  EXPECT_EQ(e.Think(100), GetParam().expected);
  EXPECT_EQ(random.draws, static_cast<int>(GetParam().draws.size()));  // every scripted draw, no more
  EXPECT_EQ(random.seeds, 1);
  EXPECT_EQ(e.rndSeeded, 1);
}

INSTANTIATE_TEST_SUITE_P(EmptyBoard, RandomBranch,
                         ::testing::Values(DrawCase{40, {16384}, 59},
                                           DrawCase{40, {32767}, 59},  // branch not taken
                                           DrawCase{40, {16383, 4095}, 59}, DrawCase{40, {0, 4096}, 60},
                                           DrawCase{40, {0, 8192}, 58}, DrawCase{40, {0, 12288}, 56},
                                           DrawCase{40, {0, 16384}, 57}, DrawCase{40, {0, 20480}, 61},
                                           DrawCase{40, {0, 28671}, 62}, DrawCase{40, {0, 28672}, 63},
                                           DrawCase{40, {0, 32767}, 63}, DrawCase{-40, {16383, 4096}, 60},
                                           DrawCase{-40, {16384}, 59}, DrawCase{20, {6553, 4096}, 60},
                                           DrawCase{20, {6554}, 59}, DrawCase{60, {32767, 32767}, 63},
                                           DrawCase{100, {32767, 4096}, 60},
                                           DrawCase{150, {32767, 4096}, 60}));

TEST_F(EngineTest, GeneratorIsSeededOnceFromTheClock) {
  e.setRndPer(40);
  const std::int64_t before = std::time(nullptr);
  random.script = {32767, 32767, 0, 0};
  e.Think(100);
  e.initBord();
  e.Think(200);
  e.Think(100);
  EXPECT_EQ(random.seeds, 1);
  EXPECT_GE(random.seededWith, before);
  EXPECT_LE(random.seededWith, static_cast<std::int64_t>(std::time(nullptr)));
}

// randomInt over every value the generator can give, against its integer
// form: (r * n * 32769) >> 30 for n >= 0, and minus that of -n below.
TEST_F(EngineTest, RandomIntMatchesItsIntegerFormForEveryDraw) {
  e.rndSeeded = 1;
  for (std::int32_t n = -100; n <= 100; ++n) {
    const std::int64_t m = n < 0 ? -n : n;
    for (std::int32_t r = 0; r < 32768; ++r) {
      random.script.push_back(r);
      const std::int64_t magnitude = (std::int64_t{r} * m * 32769) >> 30;
      const std::int32_t expected = static_cast<std::int32_t>(n < 0 ? -magnitude : magnitude);
      const std::int32_t got = e.randomInt(n);
      if (got != expected) {
        ADD_FAILURE() << "randomInt(" << n << ") at r = " << r << " gave " << got << ", want " << expected;
        return;
      }
    }
  }
}

// How many of the 32768 draws give each result: exactly, not statistically.
std::vector<int> shares(Engine& e, ScriptedRandom& random, std::int32_t n) {
  std::vector<int> out(n > 0 ? n : 1, 0);
  for (std::int32_t r = 0; r < 32768; ++r) {
    random.script.push_back(r);
    ++out.at(e.randomInt(n));
  }
  return out;
}

TEST_F(EngineTest, RandomIntSpreadsEvenly) {
  e.rndSeeded = 1;
  EXPECT_EQ(shares(e, random, 8), std::vector<int>(8, 4096));
  EXPECT_EQ(shares(e, random, 5), (std::vector<int>{6554, 6553, 6554, 6553, 6554}));
  const auto three = shares(e, random, 3);
  EXPECT_EQ(three[0], three[1] + 1);
  EXPECT_EQ(three[2], three[1] + 1);
  EXPECT_EQ(shares(e, random, 1), std::vector<int>{32768});
  EXPECT_EQ(shares(e, random, 0), std::vector<int>{32768});
}

// The share of Think's random branch for each percentage: the draws r for
// which randomInt(100 / rndPer) gives 0.
TEST_F(EngineTest, ShareOfTheRandomBranchPerPercentage) {
  const std::int32_t table[][2] = {{0, 0}, {20, 6554}, {40, 16384}, {60, 32768}, {150, 32768}, {-40, 16384}};
  e.rndSeeded = 1;
  for (const auto& row : table) {
    int taken = 0;
    if (row[0] != 0) {
      for (std::int32_t r = 0; r < 32768; ++r) {
        random.script.push_back(r);
        taken += e.randomInt(100 / row[0]) == 0;
      }
    }
    EXPECT_EQ(taken, row[1]) << "rndPer " << row[0];
  }
}

// ---- cells off the board ----

TEST_F(EngineTest, CellsOffTheBoardAreRefusedAndTouchNothing) {
  place(known::kOffBoardNeighbours);
  const auto before = e.bord;
  for (const auto& [x, y] : known::kOffBoard) {
    SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
    EXPECT_EQ(e.setStone(100, x, y), 0);
    EXPECT_EQ(e.isSetStone(x, y), 0);
    EXPECT_EQ(e.getBordState(x, y), 0);
    EXPECT_EQ(e.isEndGame(100, x, y), 0);
    EXPECT_EQ(e.isEndGame(0, x, y), 0);
  }
  EXPECT_EQ(e.bord, before);
}

// The internal operations leave the check to their callers. Where assertions
// are compiled in (the sanitizer build), a cell off the board stops the
// program, also one whose index would still fall inside the 64 cells: (3, 8)
// is index 32, the top of column 4.
TEST(EngineDeathTest, InternalOperationsAssertTheirCellIsOnTheBoard) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are compiled out in this build";
#else
  ScriptedRandom random;
  Engine e{random};
  EXPECT_DEATH(e.findHorizontalStart(100, 3, 8), "onBoard");
  EXPECT_DEATH(e.countVertical(0, -1, 0), "onBoard");
  // scoreCell's own: a position number on the board, and an empty cell there.
  EXPECT_DEATH(e.scoreCell(100, 64), "s < kSize \\* kSize");
  e.bord[3 * 8 + 7] = 200;
  EXPECT_DEATH(e.scoreCell(100, 59), "cell\\(x, y\\) == 0");
#endif
}

}  // namespace
}  // namespace gravcol
