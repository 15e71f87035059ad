// SPDX-License-Identifier: MIT
// Line runs through a cell and the end-of-game test.
//
// A start finder walks from the cell to one end of its run and answers that
// end's position number; a counter walks back along the line from there. Each
// walk tests the column, then the row, before it reads a cell, so none reads
// beyond the edge of the board.
#include "engine.h"

namespace gravcol {

std::int32_t Engine::findHorizontalStart(std::int32_t p, std::int32_t x, std::int32_t y) const {
  std::int32_t best = x;
  for (std::int32_t col = x; col >= 0 && cell(col, y) == p; --col) best = col;
  return y * kSize + best;
}

std::int32_t Engine::findFallingStart(std::int32_t p, std::int32_t x, std::int32_t y) const {
  std::int32_t bestCol = x, bestRow = y;
  for (std::int32_t col = x, row = y; col >= 0 && row >= 0 && cell(col, row) == p; --col, --row) {
    bestCol = col;
    bestRow = row;
  }
  return bestRow * kSize + bestCol;
}

std::int32_t Engine::findRisingStart(std::int32_t p, std::int32_t x, std::int32_t y) const {
  std::int32_t bestCol = x, bestRow = y;
  for (std::int32_t col = x, row = y; col < kSize && row >= 0 && cell(col, row) == p; ++col, --row) {
    bestCol = col;
    bestRow = row;
  }
  return bestRow * kSize + bestCol;
}

std::int32_t Engine::countHorizontal(std::int32_t p, std::int32_t x, std::int32_t y) const {
  const std::int32_t s = findHorizontalStart(p, x, y);
  std::int32_t n = 0;
  for (std::int32_t col = s % kSize, row = s / kSize; col < kSize && cell(col, row) == p; ++col) ++n;
  return n;
}

// Counts from the cell downward only, never up. For the newest stone of a
// column that is the whole vertical run, as the cell above it is always empty.
std::int32_t Engine::countVertical(std::int32_t p, std::int32_t x, std::int32_t y) const {
  std::int32_t n = 0;
  for (std::int32_t row = y; row < kSize && cell(x, row) == p; ++row) ++n;
  return n;
}

std::int32_t Engine::countFallingDiagonal(std::int32_t p, std::int32_t x, std::int32_t y) const {
  const std::int32_t s = findFallingStart(p, x, y);
  std::int32_t n = 0;
  for (std::int32_t col = s % kSize, row = s / kSize; col < kSize && row < kSize && cell(col, row) == p;
       ++col, ++row)
    ++n;
  return n;
}

std::int32_t Engine::countRisingDiagonal(std::int32_t p, std::int32_t x, std::int32_t y) const {
  const std::int32_t s = findRisingStart(p, x, y);
  std::int32_t n = 0;
  for (std::int32_t col = s % kSize, row = s / kSize; col >= 0 && row < kSize && cell(col, row) == p;
       --col, ++row)
    ++n;
  return n;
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
