// SPDX-License-Identifier: MIT
// The program-wide game variables. A side is named by its player code, the code of
// its stones on the engine's board; game modes and game states are types of their
// own, though they share the numbers 100 and 200 with the sides.
#pragma once

#include <cstdint>

#include "gravcol.h"

namespace Value {

// Player codes.
inline constexpr std::int32_t kFirstPlayer = GRAVCOL_FIRST;    // circles, moves first in every game
inline constexpr std::int32_t kSecondPlayer = GRAVCOL_SECOND;  // crosses

enum class Mode : std::int16_t {
  kOnePlayer = 100,   // a person against the computer
  kTwoPlayers = 200,  // two people at one mouse
};
using enum Mode;

enum class State : std::int16_t {
  kInPlay = 100,
  kFinished = 200,
};
using enum State;

inline Mode GameMode{};                 // none until the main window loads
inline std::int32_t CurrentPlayer = 0;  // the side to move; after a win, the winner
inline State GameState{};

}  // namespace Value
