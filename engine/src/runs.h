// SPDX-License-Identifier: MIT
// Line runs through a cell: where a run starts, how long it is, and whether it
// has room to grow to four.
//
// A start finder walks from the cell to one end of its run and answers that
// end's position number; the counter and the room test of its direction are
// handed that start and walk back along the line from there. Each walk tests
// the column, then the row, before it reads a cell, so none reads beyond the
// edge of the board.
//
// They are defined here, inline, because the move choice scores every
// candidate through them: its translation unit compiles them into its own
// loops instead of calling them cell by cell. The end test uses the counters.
#pragma once

#include "engine.h"

namespace gravcol {

inline std::int32_t Engine::findHorizontalStart(std::int32_t p, std::int32_t x, std::int32_t y) const {
  std::int32_t best = y * kSize + x;
  for (std::int32_t col = x; col >= 0 && cell(col, y) == p; --col) best = y * kSize + col;
  return best;
}

inline std::int32_t Engine::findFallingStart(std::int32_t p, std::int32_t x, std::int32_t y) const {
  std::int32_t best = y * kSize + x;
  for (std::int32_t col = x, row = y; col >= 0 && row >= 0 && cell(col, row) == p; --col, --row)
    best = row * kSize + col;
  return best;
}

inline std::int32_t Engine::findRisingStart(std::int32_t p, std::int32_t x, std::int32_t y) const {
  std::int32_t best = y * kSize + x;
  for (std::int32_t col = x, row = y; col < kSize && row >= 0 && cell(col, row) == p; ++col, --row)
    best = row * kSize + col;
  return best;
}

// From findHorizontalStart's answer, to the right.
inline std::int32_t Engine::countHorizontal(std::int32_t p, std::int32_t start) const {
  std::int32_t n = 0;
  for (std::int32_t col = columnOf(start), row = rowOf(start); col < kSize && cell(col, row) == p; ++col) ++n;
  return n;
}

// Counts from the cell downward only, never up. For the newest stone of a
// column that is the whole vertical run, as the cell above it is always empty.
inline std::int32_t Engine::countVertical(std::int32_t p, std::int32_t x, std::int32_t y) const {
  std::int32_t n = 0;
  for (std::int32_t row = y; row < kSize && cell(x, row) == p; ++row) ++n;
  return n;
}

// From findFallingStart's answer, down and to the right.
inline std::int32_t Engine::countFallingDiagonal(std::int32_t p, std::int32_t start) const {
  std::int32_t n = 0;
  for (std::int32_t col = columnOf(start), row = rowOf(start);
       col < kSize && row < kSize && cell(col, row) == p; ++col, ++row)
    ++n;
  return n;
}

// From findRisingStart's answer, down and to the left.
inline std::int32_t Engine::countRisingDiagonal(std::int32_t p, std::int32_t start) const {
  std::int32_t n = 0;
  for (std::int32_t col = columnOf(start), row = rowOf(start); col >= 0 && row < kSize && cell(col, row) == p;
       --col, ++row)
    ++n;
  return n;
}

// The room tests: from the end of a run that its start finder named, and from
// the cell n along the line from that end, walk outward over the empty cells,
// up to the edge or to a stone of either side. The run passes when its length
// and that room reach four. Room only grows, so the answer is settled the
// moment n + room reaches four: the walk ends there with a pass, and a run of
// four or more passes before any walk.

// Along the row, from the left end that findHorizontalStart named; the
// right-hand walk starts n cells on. The run down the column is tested here as
// well, with its own length, so that walk need not start beyond the horizontal
// run: it may start on a stone of it, or on the scored cell itself.
inline std::int32_t Engine::isRoomHorizontal(std::int32_t start, std::int32_t n) const {
  if (n >= 4) return 1;
  const std::int32_t ex = columnOf(start), y = rowOf(start);
  std::int32_t room = 0;
  for (std::int32_t col = ex - 1; col >= 0 && cell(col, y) == 0; --col)
    if (n + ++room >= 4) return 1;
  for (std::int32_t col = ex + n; col < kSize && cell(col, y) == 0; ++col)
    if (n + ++room >= 4) return 1;
  return 0;
}

// Along the rising diagonal, from the upper-right end that findRisingStart
// named: up and to the right, then down and to the left from n cells below
// that end.
inline std::int32_t Engine::isRoomRising(std::int32_t start, std::int32_t n) const {
  if (n >= 4) return 1;
  const std::int32_t ex = columnOf(start), ey = rowOf(start);
  std::int32_t room = 0;
  for (std::int32_t col = ex + 1, row = ey - 1; col < kSize && row >= 0 && cell(col, row) == 0; ++col, --row)
    if (n + ++room >= 4) return 1;
  for (std::int32_t col = ex - n, row = ey + n; col >= 0 && row < kSize && cell(col, row) == 0; --col, ++row)
    if (n + ++room >= 4) return 1;
  return 0;
}

// Along the falling diagonal, from the upper-left end that findFallingStart
// named: up and to the left, then down and to the right from n cells below
// that end.
inline std::int32_t Engine::isRoomFalling(std::int32_t start, std::int32_t n) const {
  if (n >= 4) return 1;
  const std::int32_t ex = columnOf(start), ey = rowOf(start);
  std::int32_t room = 0;
  for (std::int32_t col = ex - 1, row = ey - 1; col >= 0 && row >= 0 && cell(col, row) == 0; --col, --row)
    if (n + ++room >= 4) return 1;
  for (std::int32_t col = ex + n, row = ey + n; col < kSize && row < kSize && cell(col, row) == 0;
       ++col, ++row)
    if (n + ++room >= 4) return 1;
  return 0;
}

}  // namespace gravcol
