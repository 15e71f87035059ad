// SPDX-License-Identifier: MIT
// The engine's core: one board, the random-move percentage and the random
// source, with every operation of the game's rules and of the computer's move.
// The exported C functions are a thin shell over one process-wide Engine.
//
// Internal operations take plain values in the order player code, column, row,
// and expect columns and rows in 0..7 (the cell accessor asserts it); the
// operations behind the exports check their cell first and answer 0 for one
// off the board.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

#include "../gravcol.h"
#include "random.h"

namespace gravcol {

// The contract's board size and codes.
inline constexpr std::int32_t kSize = GRAVCOL_SIZE;
inline constexpr std::int32_t kFirst = GRAVCOL_FIRST;
inline constexpr std::int32_t kSecond = GRAVCOL_SECOND;
inline constexpr std::int32_t kNoCandidate = GRAVCOL_NO_CANDIDATE;

constexpr bool onBoard(std::int32_t x, std::int32_t y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }

// One step along a line of the board: dx columns and dy rows. Rows grow
// downward, so kUpRight is column + 1, row - 1.
struct Step {
  std::int32_t dx, dy;
  constexpr Step operator-() const { return {-dx, -dy}; }
};
inline constexpr Step kLeft{-1, 0}, kRight{1, 0}, kDown{0, 1};
inline constexpr Step kUpLeft{-1, -1}, kDownRight{1, 1}, kUpRight{1, -1}, kDownLeft{-1, 1};

class Engine {
 public:
  explicit constexpr Engine(RandomSource& random) : random_(&random) {}

  // Behind the exports.
  std::int32_t setStone(std::int32_t p, std::int32_t x, std::int32_t y);
  std::int32_t isSetStone(std::int32_t x, std::int32_t y) const;
  void initBord();
  std::int32_t getBordState(std::int32_t x, std::int32_t y) const;
  std::int32_t isEndGame(std::int32_t p, std::int32_t x, std::int32_t y) const;
  std::int32_t Think(std::int32_t p);
  void setRndPer(std::int32_t percent) { rndPer = percent; }

  // Run starts (position numbers) and run lengths through a cell.
  std::int32_t findHorizontalStart(std::int32_t p, std::int32_t x, std::int32_t y) const;
  std::int32_t findFallingStart(std::int32_t p, std::int32_t x, std::int32_t y) const;
  std::int32_t findRisingStart(std::int32_t p, std::int32_t x, std::int32_t y) const;
  std::int32_t countHorizontal(std::int32_t p, std::int32_t x, std::int32_t y) const;
  std::int32_t countVertical(std::int32_t p, std::int32_t x, std::int32_t y) const;
  std::int32_t countFallingDiagonal(std::int32_t p, std::int32_t x, std::int32_t y) const;
  std::int32_t countRisingDiagonal(std::int32_t p, std::int32_t x, std::int32_t y) const;

  // The computer's move.
  using List = std::array<std::int32_t, kSize>;
  void listCandidates(List& list, std::int32_t& count) const;
  std::int32_t scoreCell(std::int32_t p, std::int32_t s);
  static std::int32_t runWeight(std::int32_t n);
  std::int32_t isRoomHorizontal(std::int32_t p, std::int32_t x, std::int32_t y, std::int32_t n) const;
  std::int32_t isRoomRising(std::int32_t p, std::int32_t x, std::int32_t y, std::int32_t n) const;
  std::int32_t isRoomFalling(std::int32_t p, std::int32_t x, std::int32_t y, std::int32_t n) const;
  static void sortByScore(List& list, List& scores, std::int32_t count);
  std::int32_t randomInt(std::int32_t n);

  // Cell (x, y) is bord[x * 8 + y]: column 0 from top to bottom, then column 1 ...
  std::array<std::int32_t, std::size_t{kSize} * kSize> bord{};
  std::int32_t rndPer = 0;
  std::int32_t rndSeeded = 0;

 private:
  std::int32_t& cell(std::int32_t x, std::int32_t y) {
    assert(onBoard(x, y));
    return bord[x * kSize + y];
  }
  std::int32_t cell(std::int32_t x, std::int32_t y) const {
    assert(onBoard(x, y));
    return bord[x * kSize + y];
  }

  // The one walk that every run and every room is made of: from a cell along
  // d towards the edge of the board. over(code) moves on over the cells that
  // hold code and answers how many they were; it stops at the first cell that
  // holds anything else, or at the edge. The cells left up to the edge are
  // counted first, so no walk reads beyond it, and one that starts beyond it
  // reads nothing.
  template <Step d>
  class Walk {
   public:
    constexpr Walk(const Engine& e, std::int32_t col, std::int32_t row)
        : e_(e), col_(col), row_(row), left_(cellsToEdge(col, row)) {}

    constexpr std::int32_t over(std::int32_t code) {
      std::int32_t n = 0;
      while (n < left_ && e_.cell(col_ + n * d.dx, row_ + n * d.dy) == code) ++n;
      col_ += n * d.dx;
      row_ += n * d.dy;
      left_ -= n;
      return n;
    }

    // Over the cells that hold what the first of them holds: that code (0 at
    // the edge) and how many they were.
    struct Run {
      std::int32_t code, n;
    };
    constexpr Run overRun() {
      if (left_ <= 0) return {0, 0};
      const std::int32_t code = e_.cell(col_, row_);
      col_ += d.dx;
      row_ += d.dy;
      --left_;
      return {code, 1 + over(code)};
    }

   private:
    // The cells from (col, row) up to the edge along d: the column's bound or
    // the row's, whichever is nearer. None, or less, from beyond the edge.
    static constexpr std::int32_t cellsToEdge(std::int32_t col, std::int32_t row) {
      if constexpr (d.dx == 0) return toEdge(d.dy, row);
      if constexpr (d.dy == 0) return toEdge(d.dx, col);
      return std::min(toEdge(d.dx, col), toEdge(d.dy, row));
    }
    static constexpr std::int32_t toEdge(std::int32_t step, std::int32_t at) {
      return step > 0 ? kSize - at : at + 1;
    }

    const Engine& e_;
    std::int32_t col_, row_, left_;
  };
  template <Step d>
  std::int32_t walk(std::int32_t code, std::int32_t col, std::int32_t row) const {
    return Walk<d>(*this, col, row).over(code);
  }

  // The run operations, each a walk or two: the far end along d of the run of
  // p through (x, y) as a position number ((x, y) itself when it doesn't hold
  // p); the length of the run through (x, y), walked both ways of its line, 0
  // when (x, y) doesn't hold p; and the empty cells beyond both ends of a run
  // that starts at s and reaches n cells along d.
  template <Step d>
  std::int32_t runEnd(std::int32_t p, std::int32_t x, std::int32_t y) const {
    const std::int32_t n = walk<d>(p, x, y), beyond = n > 0 ? n - 1 : 0;
    return (y + beyond * d.dy) * kSize + x + beyond * d.dx;
  }
  template <Step back, Step on>
  std::int32_t runThrough(std::int32_t p, std::int32_t x, std::int32_t y) const {
    static_assert(back.dx == -on.dx && back.dy == -on.dy, "the two ways of one line");
    const std::int32_t ahead = walk<on>(p, x, y);
    return ahead == 0 ? 0 : ahead + walk<back>(p, x + back.dx, y + back.dy);
  }
  template <Step d>
  std::int32_t room(std::int32_t s, std::int32_t n) const {
    const std::int32_t col = s % kSize, row = s / kSize;
    return walk<-d>(0, col - d.dx, row - d.dy) + walk<d>(0, col + n * d.dx, row + n * d.dy);
  }

  // For scoring: what lies along d beyond an empty cell, the run of whatever
  // the first cell holds and the empty cells after that run. A stone of k in
  // the empty cell continues its run into the ray only where the ray starts
  // with stones of k, and its room there is the empty cells after them, or the
  // ray's own empty cells where it starts empty. So one walk serves both sides.
  struct Ray {
    std::int32_t first, run, empty;
    constexpr std::int32_t stonesOf(std::int32_t k) const { return first == k ? run : 0; }
    constexpr std::int32_t roomFor(std::int32_t k) const { return first == k ? empty : first == 0 ? run : 0; }
  };
  template <Step d>
  Ray ray(std::int32_t x, std::int32_t y, bool withRoom = true) const {
    Walk<d> w(*this, x + d.dx, y + d.dy);
    const auto [first, run] = w.overRun();
    // A run of empty cells ends at a stone or at the edge, with no room after it.
    return {first, run, withRoom && first != 0 ? w.over(0) : 0};
  }
  // A run through the empty cell if a stone of k went there: the stones of k
  // on both rays, the stone itself, and the room beyond both ends.
  struct Line {
    std::int32_t length, room;
  };
  static constexpr Line line(const Ray& back, const Ray& on, std::int32_t k) {
    return {back.stonesOf(k) + 1 + on.stonesOf(k), back.roomFor(k) + on.roomFor(k)};
  }
  // The seven rays out of an empty cell (x, y): both ways along the row and
  // along either diagonal, and down the column.
  struct Around {
    std::int32_t x, y;
    Ray left, right, below, upRight, downLeft, upLeft, downRight;
  };
  Around around(std::int32_t s) const;
  std::int32_t score(const Around& a, std::int32_t k);

  RandomSource* random_;
};

}  // namespace gravcol
