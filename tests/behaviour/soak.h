// SPDX-License-Identifier: MIT
// What the soaks of the program share on every backend: the length of a run, the
// seed, the places a random click goes to, and the rule of what one click on the
// main window may do to the stones and the turn.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>

#include "positions.h"

namespace soak {

// Events in one run, from a fixed seed; TESSELIN_SOAK_EVENTS asks for another count,
// for a long run by hand.
int eventCount(int byDefault);
inline constexpr std::mt19937::result_type kSeed = 20240611;
// Events between two checks of the whole board.
inline constexpr int kBurst = 50;

std::int32_t opponent(std::int32_t player);

// What a click on the main window may change.
struct Snapshot {
  int circles = 0;
  int crosses = 0;
  std::int32_t player = 0;
  Value::State state{};
  Value::Mode mode{};

  static Snapshot now();
  int stones() const { return circles + crosses; }
  int of(std::int32_t code) const { return code == Value::kFirstPlayer ? circles : crosses; }
  bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* out);

// Fails the test where a click took the game from `before` to anything but what a
// click may do: nothing, a new game after the end, the mover's stone, or that stone
// and the computer's reply.
void checkClick(const Snapshot& before, const Snapshot& after);

// A point of the main window's client area: anywhere, or inside a cell that can take
// a stone (the board surface stands at (10, 22) and its cells at
// (6 + 20 * column, 6 + 20 * row)).
struct Point {
  int x;
  int y;
};
Point mainWindowPoint(std::mt19937& random);

}  // namespace soak
