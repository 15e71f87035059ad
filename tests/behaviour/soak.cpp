// SPDX-License-Identifier: MIT
#include "soak.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Value;

namespace soak {

namespace {

int uniform(std::mt19937& random, int low, int high) {
  // Both ends are included, and no distribution state outlives the call.
  return std::uniform_int_distribution<int>(low, high)(random);
}

}  // namespace

int eventCount(int byDefault) {
  const char* count = std::getenv("TESSELIN_SOAK_EVENTS");
  return count != nullptr ? std::atoi(count) : byDefault;
}

std::int32_t opponent(std::int32_t player) { return player == kFirstPlayer ? kSecondPlayer : kFirstPlayer; }

Snapshot Snapshot::now() {
  return {Engine::stones(kFirstPlayer), Engine::stones(kSecondPlayer), CurrentPlayer, GameState, GameMode};
}

void PrintTo(const Snapshot& s, std::ostream* out) {
  *out << s.circles << " circles, " << s.crosses << " crosses, " << s.player << " to move, state " << s.state
       << ", mode " << s.mode;
}

void checkClick(const Snapshot& before, const Snapshot& after) {
  if (before.state == kFinished) {
    // Outside the bounds nothing; on the board or the banner a new game.
    if (after != before) {
      EXPECT_EQ(after.stones(), 0) << ::testing::PrintToString(before);
      EXPECT_EQ(after.player, kFirstPlayer);
      EXPECT_EQ(after.state, kInPlay);
    }
    return;
  }
  const std::int32_t mover = before.player, other = opponent(mover);
  // The number of stones added selects the case; a loss, or more than two, fails in the default.
  switch (after.stones() - before.stones()) {
    case 0:  // refused, or outside the bounds
      EXPECT_EQ(after, before);
      break;
    case 1:  // a stone that ended the game, or the computer found no cell, or two players
      EXPECT_EQ(after.of(mover), before.of(mover) + 1) << ::testing::PrintToString(before);
      if (after.state == kFinished) {
        EXPECT_EQ(after.player, mover);
      } else {
        // One stone with the game still in play means no reply came: two players, or a stone that
        // was the 64th.
        EXPECT_TRUE(before.mode == kTwoPlayers || after.stones() == 64) << ::testing::PrintToString(before);
        EXPECT_EQ(after.player, other);
      }
      break;
    case 2:  // one player: the person's stone and the computer's reply
      EXPECT_EQ(before.mode, kOnePlayer);
      EXPECT_EQ(after.of(mover), before.of(mover) + 1) << ::testing::PrintToString(before);
      EXPECT_EQ(after.of(other), before.of(other) + 1);
      // The turn stays with the winner: if the reply ended the game it is the other's, else it is
      // back with the mover.
      EXPECT_EQ(after.player, after.state == kFinished ? other : mover);
      break;
    default:
      ADD_FAILURE() << ::testing::PrintToString(before) << " -> " << ::testing::PrintToString(after);
  }
}

Point mainWindowPoint(std::mt19937& random) {
  if (uniform(random, 0, 1) == 0) return {uniform(random, 0, 194), uniform(random, 0, 311)};
  const int column = uniform(random, 0, 7);
  int row = 7;
  while (row >= 0 && Engine::getBordState(column, row) != 0) --row;
  // A full column leaves row at -1; a random row of it is then pressed.
  if (row < 0) row = uniform(random, 0, 7);
  // Offsets of 0 to 18 stay inside the cell: column 3 gives board x 66 to 84, and (84 - 5) / 20
  // still gives 3. Braces evaluate left to right, so x is drawn before y and the order of draws is
  // fixed.
  return {10 + 6 + 20 * column + uniform(random, 0, 18), 22 + 6 + 20 * row + uniform(random, 0, 18)};
}

}  // namespace soak
