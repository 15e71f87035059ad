// SPDX-License-Identifier: MIT
// The board and the placement rule.
#include "engine.h"

namespace gravcol {

std::int32_t Engine::isSetStone(std::int32_t x, std::int32_t y) const {
  if (!onBoard(x, y)) return 0;
  if (cell(x, y) != 0) return 0;
  // The bottom row is decided before the cell below is read: below row 7 of
  // column x lies the top of the next column, or nothing at all.
  if (y == kSize - 1) return 1;
  return cell(x, y + 1) != 0 ? 1 : 0;
}

std::int32_t Engine::setStone(std::int32_t p, std::int32_t x, std::int32_t y) {
  if (isSetStone(x, y) == 0) return 0;
  cell(x, y) = p;
  return 1;
}

void Engine::initBord() { bord.fill(0); }

std::int32_t Engine::getBordState(std::int32_t x, std::int32_t y) const {
  return onBoard(x, y) ? cell(x, y) : 0;
}

}  // namespace gravcol
