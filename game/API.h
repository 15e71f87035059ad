// SPDX-License-Identifier: MIT
// The engine's functions, declared from the library Gravcol, and the block transfer.
// What each engine function does, and the codes it speaks, is gravcol.h's to say.
// Every engine argument reaches the engine as the address of a 32-bit variable that
// it only reads. Each function is bound at its first call: the first call of all
// (setRndPer when the main window loads) loads the library.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

namespace API {

std::int32_t setStone(std::int32_t player, std::int32_t column, std::int32_t row);
void initBord();
std::int32_t getBordState(std::int32_t column, std::int32_t row);
std::int32_t isEndGame(std::int32_t player, std::int32_t column, std::int32_t row);
// A position number, row * 8 + column.
std::int32_t Think(std::int32_t player);
void setRndPer(std::int32_t percentage);

using platform::BitBlt;
using platform::HDC;
using platform::SRCCOPY;

}  // namespace API
