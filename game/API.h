// The engine's functions, declared from the library Gravcol, and the block transfer.
// Every engine argument is one of the program's own 32-bit variables, passed by its
// address; the engine only reads it. Each function is bound at its first call: the
// first call of all (setRndPer when the main window loads) loads the library.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

namespace API {

// 1 if the stone was placed; 0 if the cell can't take it.
std::int32_t setStone(std::int32_t& player, std::int32_t& column, std::int32_t& row);
// Empties the board.
void initBord();
// The code stored in the cell: 0, 100 or 200.
std::int32_t getBordState(std::int32_t& column, std::int32_t& row);
// 1 if the cell is part of four or more of `player`'s stones in a row.
std::int32_t isEndGame(std::int32_t& player, std::int32_t& column, std::int32_t& row);
// The computer's cell for `player`, as a position number row * 8 + column.
std::int32_t Think(std::int32_t& player);
// The share of the computer's moves that are random: 40 weak, 20 normal, 0 strong.
void setRndPer(std::int32_t& percentage);

using platform::BitBlt;
using platform::HDC;
using platform::SRCCOPY;

}  // namespace API
