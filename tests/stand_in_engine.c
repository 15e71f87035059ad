/* SPDX-License-Identifier: MIT */
/* The board and the seven exports of a stand-in engine (stand_in_engine.h). */
#include "stand_in_engine.h"

/* Keeps a function findable by name even where the build hides symbols by default. */
#define EXPORT __attribute__((visibility("default")))

/* 0 is an empty cell, otherwise the player code given to setStone; row 7 is the bottom. */
static int32_t board[8][8]; /* [column][row] */

static int onBoard(int32_t column, int32_t row) { return column >= 0 && column <= 7 && row >= 0 && row <= 7; }

EXPORT int32_t isSetStone(const int32_t* column, const int32_t* row) {
  if (!onBoard(*column, *row) || board[*column][*row] != 0) return 0;
  /* Row 7 is tested first, so that row + 1 stays on the board; a stone at (3, 5) needs one at (3,
     6). */
  return *row == 7 || board[*column][*row + 1] != 0;
}

EXPORT int32_t setStone(const int32_t* player, const int32_t* column, const int32_t* row) {
  if (!isSetStone(column, row)) return 0;
  board[*column][*row] = *player;
  return 1;
}

EXPORT void initBord(void) {
  standInEntered("initBord");
  for (int column = 0; column < 8; ++column)
    for (int row = 0; row < 8; ++row) board[column][row] = 0;
}

EXPORT int32_t getBordState(const int32_t* column, const int32_t* row) {
  /* A cell off the board answers 0, just like an empty one. */
  return onBoard(*column, *row) ? board[*column][*row] : 0;
}

EXPORT int32_t isEndGame(const int32_t* player, const int32_t* column, const int32_t* row) {
  (void)player, (void)column, (void)row;
  return 0;
}

EXPORT int32_t Think(const int32_t* player) {
  (void)player;
  standInEntered("Think");
  return standInThinkAnswer();
}

EXPORT void setRndPer(const int32_t* percent) {
  (void)percent;
  standInEntered("setRndPer");
}
