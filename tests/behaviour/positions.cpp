// SPDX-License-Identifier: MIT
#include "positions.h"

// Counts stones and sets up positions through the engine's setStone, which must return 1 for each
// stone. Columns are filled from the bottom because the engine refuses a floating stone.
int Engine::stones(std::int32_t code) {
  int n = 0;
  for (std::int32_t column = 0; column < GRAVCOL_SIZE; ++column)
    for (std::int32_t row = 0; row < GRAVCOL_SIZE; ++row) n += getBordState(column, row) == code;
  return n;
}

std::int32_t fullBoardCode(std::int32_t column, std::int32_t row) {
  // In row 7, columns 0 and 1 get the second player (0 + 7 is odd), columns 2 and 3 the first (1 +
  // 7 is even).
  return (column / 2 + row) % 2 == 0 ? Value::kFirstPlayer : Value::kSecondPlayer;
}

void PositionTest::place(std::initializer_list<Stone> stones) {
  for (const Stone& s : stones)
    ASSERT_EQ(Engine::setStone(s.code, s.column, s.row), 1) << s.column << "," << s.row;
}

void PositionTest::fillBoardExcept(std::initializer_list<Stone> gaps) {
  for (std::int32_t column = 0; column < 8; ++column) {
    for (std::int32_t row = 7; row >= 0; --row) {
      bool gap = false;
      for (const Stone& g : gaps) gap = gap || (g.column == column && g.row == row);
      if (gap) break;  // a gap leaves the rest of its column empty too
      if (Engine::getBordState(column, row) == 0) {
        ASSERT_EQ(Engine::setStone(fullBoardCode(column, row), column, row), 1);
      }
    }
  }
}
