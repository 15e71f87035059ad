// SPDX-License-Identifier: MIT
#include "API.h"

#include "gravcol.h"
#include "platform/library.h"

namespace API {

namespace {

// Forwards each engine call through a function object that finds its target in the library by
// name. The wrappers take plain values and pass on the addresses of their own parameters, so
// callers may give constants and their variables stay untouched.
constexpr const char* kEngine = "Gravcol";

// Bound through the header's own pointer types, so that a change of the contract
// fails to compile here.
platform::LibraryFunction<gravcol_setStone_fn> setStoneFunction{kEngine, "setStone"};
// The quoted name is looked up at run time, so a misspelling still compiles.
platform::LibraryFunction<gravcol_initBord_fn> initBordFunction{kEngine, "initBord"};
platform::LibraryFunction<gravcol_getBordState_fn> getBordStateFunction{kEngine, "getBordState"};
platform::LibraryFunction<gravcol_isEndGame_fn> isEndGameFunction{kEngine, "isEndGame"};
platform::LibraryFunction<gravcol_Think_fn> ThinkFunction{kEngine, "Think"};
platform::LibraryFunction<gravcol_setRndPer_fn> setRndPerFunction{kEngine, "setRndPer"};

}  // namespace

std::int32_t setStone(std::int32_t player, std::int32_t column, std::int32_t row) {
  return setStoneFunction(&player, &column, &row);
}

void initBord() { initBordFunction(); }

std::int32_t getBordState(std::int32_t column, std::int32_t row) {
  return getBordStateFunction(&column, &row);
}

std::int32_t isEndGame(std::int32_t player, std::int32_t column, std::int32_t row) {
  return isEndGameFunction(&player, &column, &row);
}

// The answer goes back unchecked: callers test for GRAVCOL_NO_CANDIDATE before splitting it, as 19
// into column 19 % 8 = 3 and row 19 / 8 = 2.
std::int32_t Think(std::int32_t player) { return ThinkFunction(&player); }

void setRndPer(std::int32_t percentage) { setRndPerFunction(&percentage); }

}  // namespace API
