// SPDX-License-Identifier: MIT
// The engine through its exported C functions, as any program sees it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "gravcol.h"
#include "known_answers.h"

namespace {

using Snapshot = std::array<std::int32_t, 64>;

std::int32_t cellAt(std::int32_t x, std::int32_t y) { return getBordState(&x, &y); }

Snapshot snapshot() {
  Snapshot s{};
  for (std::int32_t x = 0; x < 8; ++x)
    for (std::int32_t y = 0; y < 8; ++y) s[x * 8 + y] = cellAt(x, y);
  return s;
}

bool play(std::int32_t p, std::int32_t x, std::int32_t y) { return setStone(&p, &x, &y) != 0; }

void build(const gravcol::known::Board& b) {
  initBord();
  for (const auto& s : gravcol::known::inPlayingOrder(b)) ASSERT_TRUE(play(s.code, s.col, s.row));
}

// Four or more of p in a row through (x, y), by looking along each line.
bool bruteForceFour(const Snapshot& s, std::int32_t p, std::int32_t x, std::int32_t y) {
  auto at = [&](int c, int r) { return c >= 0 && c < 8 && r >= 0 && r < 8 && s[c * 8 + r] == p; };
  if (!at(x, y)) return false;
  const int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (const auto& d : dirs) {
    int n = 1;
    for (int k = 1; at(x + k * d[0], y + k * d[1]); ++k) ++n;
    for (int k = 1; at(x - k * d[0], y - k * d[1]); ++k) ++n;
    if (n >= 4) return true;
  }
  return false;
}

TEST(Exports, KnownBoardsThroughTheExports) {
  for (const auto& c : gravcol::known::kRunCases) {
    if (c.query != gravcol::known::Query::isEndGame || !gravcol::known::buildable(c.board)) continue;
    SCOPED_TRACE(c.name);
    build(c.board);
    EXPECT_EQ(isEndGame(&c.p, &c.x, &c.y), c.expected);
  }
  const std::int32_t zero = 0;
  setRndPer(&zero);
  for (const auto& c : gravcol::known::kThinkCases) {
    SCOPED_TRACE(c.name);
    build(c.board);
    EXPECT_EQ(Think(&c.player), c.expected);
  }
}

TEST(Exports, ArgumentsAreOnlyRead) {
  initBord();
  // The arguments live in read-only storage: a write through them would fault.
  static const std::int32_t p = 100, x = 3, y = 7, per = 0;
  setRndPer(&per);
  EXPECT_EQ(Think(&p), 59);
  EXPECT_EQ(setStone(&p, &x, &y), 1);
  EXPECT_EQ(isSetStone(&x, &y), 0);
  EXPECT_EQ(getBordState(&x, &y), 100);
  EXPECT_EQ(isEndGame(&p, &x, &y), 0);
  EXPECT_EQ(p, 100);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 7);
}

TEST(Exports, FullBoardThinkAnswersNoCandidate) {
  initBord();
  for (std::int32_t y = 7; y >= 0; --y)
    for (std::int32_t x = 0; x < 8; ++x) ASSERT_TRUE(play(((x / 2 + y) % 2) ? 100 : 200, x, y));
  const Snapshot before = snapshot();
  const std::int32_t per = 40, p = 200;
  setRndPer(&per);
  EXPECT_EQ(Think(&p), GRAVCOL_NO_CANDIDATE);
  EXPECT_EQ(snapshot(), before);
}

TEST(Exports, CellsOffTheBoard) {
  build(gravcol::known::kOffBoardNeighbours);
  const Snapshot before = snapshot();
  const std::int32_t p = 100, empty = 0;
  for (const auto& [x, y] : gravcol::known::kOffBoard) {
    SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
    EXPECT_EQ(setStone(&p, &x, &y), 0);
    EXPECT_EQ(isSetStone(&x, &y), 0);
    EXPECT_EQ(getBordState(&x, &y), 0);
    EXPECT_EQ(isEndGame(&p, &x, &y), 0);
    EXPECT_EQ(isEndGame(&empty, &x, &y), 0);
  }
  EXPECT_EQ(snapshot(), before);
}

// Many random legal games: after every stone the end test agrees with a look
// along every line; Think answers the lowest empty cell of a column that
// isn't full and leaves the board as it was; columns fill without gaps.
TEST(Exports, RandomGamesKeepTheirInvariants) {
  std::mt19937 rng(20261218);
  const std::int32_t percents[] = {0, 20, 40};
  int wins = 0, full = 0;
  for (int game = 0; game < 400; ++game) {
    initBord();
    setRndPer(&percents[game % 3]);
    std::int32_t p = 100;
    for (int stone = 0; stone < 64; ++stone) {
      const Snapshot before = snapshot();
      const std::int32_t move = Think(&p);
      ASSERT_EQ(snapshot(), before);
      ASSERT_GE(move, 0);
      ASSERT_LT(move, 64);
      const std::int32_t tx = move % 8, ty = move / 8;
      ASSERT_EQ(before[tx * 8 + ty], 0);
      ASSERT_TRUE(ty == 7 || before[tx * 8 + ty + 1] != 0) << "Think chose a floating cell " << move;

      // half the stones follow Think, the others go to a random open column
      std::int32_t x = tx, y = ty;
      if (rng() % 2) {
        do x = static_cast<std::int32_t>(rng() % 8);
        while (before[x * 8] != 0);
        for (y = 7; before[x * 8 + y] != 0; --y) {
        }
      }
      for (std::int32_t r = 0; r < 8; ++r) ASSERT_EQ(isSetStone(&x, &r), r == y ? 1 : 0);
      ASSERT_TRUE(play(p, x, y));
      ASSERT_FALSE(play(p, x, y));

      const Snapshot after = snapshot();
      for (std::int32_t c = 0; c < 8; ++c) {
        bool empty = false;
        for (std::int32_t r = 7; r >= 0; --r) {
          if (after[c * 8 + r] == 0)
            empty = true;
          else
            ASSERT_FALSE(empty) << "a gap below column " << c << " row " << r;
        }
      }
      const bool four = bruteForceFour(after, p, x, y);
      ASSERT_EQ(isEndGame(&p, &x, &y), four ? 1 : 0) << "game " << game << " stone " << stone;
      if (four) {
        ++wins;
        break;
      }
      if (stone == 63) {
        ++full;
        EXPECT_EQ(Think(&p), GRAVCOL_NO_CANDIDATE);
      }
      p = p == 100 ? 200 : 100;
    }
  }
  EXPECT_GT(wins, 0);
  RecordProperty("wins", wins);
  RecordProperty("full", full);
}

}  // namespace
