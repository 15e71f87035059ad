// SPDX-License-Identifier: MIT
// The engine's core: one board, the random-move percentage and the random
// source, with every operation of the game's rules and of the computer's move.
// The exported C functions are a thin shell over one process-wide Engine.
//
// Internal operations take plain values in the order player code, column, row
// (a run's counter and room test take the position number that its start
// finder answered in place of the cell), and expect columns and rows in 0..7
// (the cell accessor asserts it); the operations behind the exports check their
// cell first and answer 0 for one off the board.
#pragma once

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

// The column and the row of a position number, row * 8 + column. Position
// numbers are 0..63, so mod and div are taken unsigned: a mask and a shift,
// with no correction for a negative remainder. The row keeps only its three
// bits, which changes nothing for 0..63 and lets the compiler see that every
// cell decoded from a position number is on the board.
constexpr std::int32_t columnOf(std::int32_t s) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(s) % kSize);
}
constexpr std::int32_t rowOf(std::int32_t s) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(s) / kSize % kSize);
}

class Engine {
 public:
  explicit constexpr Engine(RandomSource& random) : random_(&random) {}

  // Behind the exports.
  std::int32_t setStone(std::int32_t p, std::int32_t x, std::int32_t y);
  std::int32_t isSetStone(std::int32_t x, std::int32_t y) const;
  void initBord();
  std::int32_t getBordState(std::int32_t x, std::int32_t y) const;
  std::int32_t isEndGame(std::int32_t p, std::int32_t x, std::int32_t y) const;
  // Flattened: every operation of the move choice compiled into this one
  // function, so the short walks of its 16 trial stones pay no calls.
  [[gnu::flatten]] std::int32_t Think(std::int32_t p);
  void setRndPer(std::int32_t percent) { rndPer = percent; }

  // Runs through a cell, defined in runs.h. A start finder answers the position
  // number of one end of the run through (x, y); the counter and the room test
  // of that direction are handed that start and walk from it, so a caller that
  // asks for a length and its room finds the start once.
  std::int32_t findHorizontalStart(std::int32_t p, std::int32_t x, std::int32_t y) const;
  std::int32_t findFallingStart(std::int32_t p, std::int32_t x, std::int32_t y) const;
  std::int32_t findRisingStart(std::int32_t p, std::int32_t x, std::int32_t y) const;
  std::int32_t countHorizontal(std::int32_t p, std::int32_t start) const;
  std::int32_t countVertical(std::int32_t p, std::int32_t x, std::int32_t y) const;
  std::int32_t countFallingDiagonal(std::int32_t p, std::int32_t start) const;
  std::int32_t countRisingDiagonal(std::int32_t p, std::int32_t start) const;

  // The computer's move.
  using List = std::array<std::int32_t, kSize>;
  void listCandidates(List& list, std::int32_t& count) const;
  std::int32_t scoreCell(std::int32_t p, std::int32_t s);
  static std::int32_t runWeight(std::int32_t n);
  std::int32_t isRoomHorizontal(std::int32_t start, std::int32_t n) const;
  std::int32_t isRoomRising(std::int32_t start, std::int32_t n) const;
  std::int32_t isRoomFalling(std::int32_t start, std::int32_t n) const;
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

  RandomSource* random_;
};

}  // namespace gravcol
