// SPDX-License-Identifier: MIT
// The seven exported C functions: each reads its arguments through the
// caller's addresses and hands them to the process-wide engine.
#define GRAVCOL_BUILDING_LIBRARY
#include "../gravcol.h"
#include "engine.h"

namespace {

// Constant-initialised: the board is empty and rndPer 0 from the moment the
// library is loaded, before any export can be called, with no code run.
constinit gravcol::SystemRandom systemRandom;
constinit gravcol::Engine engine{systemRandom};

}  // namespace

extern "C" {

GRAVCOL_API int32_t GRAVCOL_CALL setStone(const int32_t* player, const int32_t* column, const int32_t* row) {
  return engine.setStone(*player, *column, *row);
}

GRAVCOL_API int32_t GRAVCOL_CALL isSetStone(const int32_t* column, const int32_t* row) {
  return engine.isSetStone(*column, *row);
}

GRAVCOL_API void GRAVCOL_CALL initBord(void) { engine.initBord(); }

GRAVCOL_API int32_t GRAVCOL_CALL getBordState(const int32_t* column, const int32_t* row) {
  return engine.getBordState(*column, *row);
}

GRAVCOL_API int32_t GRAVCOL_CALL isEndGame(const int32_t* player, const int32_t* column, const int32_t* row) {
  return engine.isEndGame(*player, *column, *row);
}

GRAVCOL_API int32_t GRAVCOL_CALL Think(const int32_t* player) { return engine.Think(*player); }

GRAVCOL_API void GRAVCOL_CALL setRndPer(const int32_t* percent) { engine.setRndPer(*percent); }

}  // extern "C"
