// SPDX-License-Identifier: MIT
// Line runs through a cell and the end-of-game test.
//
// Every operation here is the one walk of engine.h in a direction: a start
// finder walks to one end of the run and answers its position number, a
// counter walks along the line from the cell and back.
#include "engine.h"

namespace gravcol {

std::int32_t Engine::findHorizontalStart(std::int32_t p, std::int32_t x, std::int32_t y) const {
  return runEnd<kLeft>(p, x, y);
}

std::int32_t Engine::findFallingStart(std::int32_t p, std::int32_t x, std::int32_t y) const {
  return runEnd<kUpLeft>(p, x, y);
}

std::int32_t Engine::findRisingStart(std::int32_t p, std::int32_t x, std::int32_t y) const {
  return runEnd<kUpRight>(p, x, y);
}

std::int32_t Engine::countHorizontal(std::int32_t p, std::int32_t x, std::int32_t y) const {
  return runThrough<kLeft, kRight>(p, x, y);
}

// Counts from the cell downward only, never up. For the newest stone of a
// column that is the whole vertical run, as the cell above it is always empty.
std::int32_t Engine::countVertical(std::int32_t p, std::int32_t x, std::int32_t y) const {
  return walk<kDown>(p, x, y);
}

std::int32_t Engine::countFallingDiagonal(std::int32_t p, std::int32_t x, std::int32_t y) const {
  return runThrough<kUpLeft, kDownRight>(p, x, y);
}

std::int32_t Engine::countRisingDiagonal(std::int32_t p, std::int32_t x, std::int32_t y) const {
  return runThrough<kUpRight, kDownLeft>(p, x, y);
}

// Four or more count, not exactly four. Each direction is counted only when
// the ones before it fell short.
std::int32_t Engine::isEndGame(std::int32_t p, std::int32_t x, std::int32_t y) const {
  if (!onBoard(x, y)) return 0;
  if (countHorizontal(p, x, y) >= 4) return 1;
  if (countVertical(p, x, y) >= 4) return 1;
  if (countFallingDiagonal(p, x, y) >= 4) return 1;
  return countRisingDiagonal(p, x, y) >= 4 ? 1 : 0;
}

}  // namespace gravcol
