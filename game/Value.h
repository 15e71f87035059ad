// The program-wide game variables. The same two codes, 100 and 200, name the sides,
// the game modes and the game states.
#pragma once

#include <cstdint>

namespace Value {

// Player codes: the code of a side's stones on the engine's board.
inline constexpr std::int32_t kFirstPlayer = 100;   // circles, moves first in every game
inline constexpr std::int32_t kSecondPlayer = 200;  // crosses

// Game modes.
inline constexpr std::int16_t kOnePlayer = 100;   // a person against the computer
inline constexpr std::int16_t kTwoPlayers = 200;  // two people at one mouse

// Game states.
inline constexpr std::int16_t kInPlay = 100;
inline constexpr std::int16_t kFinished = 200;

inline std::int16_t GameMode = 0;
inline std::int32_t CurrentPlayer = 0;  // the side to move; after a win, the winner
inline std::int16_t GameState = 0;

}  // namespace Value
