/* SPDX-License-Identifier: MIT */
/* The public header compiles as C, and its declarations match the library's. */
#include "gravcol.h"

int gravcol_header_c_test(void) {
  gravcol_setStone_fn a = setStone;
  gravcol_isSetStone_fn b = isSetStone;
  gravcol_initBord_fn c = initBord;
  gravcol_getBordState_fn d = getBordState;
  gravcol_isEndGame_fn e = isEndGame;
  gravcol_Think_fn f = Think;
  gravcol_setRndPer_fn g = setRndPer;
  return (a && b && c && d && e && f && g) ? GRAVCOL_EMPTY : GRAVCOL_NO_CANDIDATE;
}
