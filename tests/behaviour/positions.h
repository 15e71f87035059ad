// SPDX-License-Identifier: MIT
// Positions set up directly through the engine instance that the program has
// loaded, for the fixtures that start the program in the test process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>

#include "API.h"
#include "Value.h"

// The engine that the program has loaded, through the program's own binding.
namespace Engine {
using API::getBordState;
using API::setStone;
using API::Think;
int stones(std::int32_t code);  // how many cells hold `code`
}  // namespace Engine

// Modes and states print as the numbers the game code gives them.
namespace Value {
inline std::ostream& operator<<(std::ostream& out, Mode mode) { return out << static_cast<int>(mode); }
inline std::ostream& operator<<(std::ostream& out, State state) { return out << static_cast<int>(state); }
}  // namespace Value

struct Stone {
  std::int32_t column;
  std::int32_t row;
  std::int32_t code;
};

// A full board without four in a row: pairs of columns alternate, each row shifted
// by one pair.
std::int32_t fullBoardCode(std::int32_t column, std::int32_t row);

// What a test of the running program sets up on the board before it acts.
class PositionTest : public ::testing::Test {
 protected:
  // Places the stones through the engine, in the given order.
  static void place(std::initializer_list<Stone> stones);
  // Circles at (0..2, 7) under crosses at (0..2, 6): a circle at (3, 7) wins, and a
  // cross there blocks.
  static void placeThreeCirclesUnderThreeCrosses() {
    place({{0, 7, Value::kFirstPlayer},
           {1, 7, Value::kFirstPlayer},
           {2, 7, Value::kFirstPlayer},
           {0, 6, Value::kSecondPlayer},
           {1, 6, Value::kSecondPlayer},
           {2, 6, Value::kSecondPlayer}});
  }
  // Crosses at (0..2, 7) under circles at (0, 6) and (1, 6): a cross at (3, 7) wins.
  static void placeThreeCrossesUnderTwoCircles() {
    place({{0, 7, Value::kSecondPlayer},
           {1, 7, Value::kSecondPlayer},
           {2, 7, Value::kSecondPlayer},
           {0, 6, Value::kFirstPlayer},
           {1, 6, Value::kFirstPlayer}});
  }
  // Fills the board with fullBoardCode, column by column from the bottom, leaving
  // out the cells given.
  static void fillBoardExcept(std::initializer_list<Stone> gaps);
};
