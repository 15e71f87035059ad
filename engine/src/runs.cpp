// SPDX-License-Identifier: MIT
// The end-of-game test, over the line runs through the newest stone.
#include "runs.h"

namespace gravcol {

// Four or more count, not exactly four. Each direction is counted only when
// the ones before it fell short.
std::int32_t Engine::isEndGame(std::int32_t p, std::int32_t x, std::int32_t y) const {
  if (!onBoard(x, y)) return 0;
  if (countHorizontal(p, findHorizontalStart(p, x, y)) >= 4) return 1;
  if (countVertical(p, x, y) >= 4) return 1;
  if (countFallingDiagonal(p, findFallingStart(p, x, y)) >= 4) return 1;
  return countRisingDiagonal(p, findRisingStart(p, x, y)) >= 4 ? 1 : 0;
}

}  // namespace gravcol
