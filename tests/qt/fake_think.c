/* SPDX-License-Identifier: MIT */
/*
 * A stand-in for the engine under its file name: the seven functions, a board with
 * the placement rule and no four in a row ever, and a Think that answers whatever
 * FAKE_THINK_ANSWER holds (0 when it is unset), whatever the board. FAKE_CRASH names a
 * way to bring the process down ("segv", "abort", "stack") and FAKE_CRASH_IN the
 * function that does it ("Think" when it is unset).
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static int32_t board[8][8]; /* [column][row] */

/* Deeper than any stack: the recursion stops only at a depth no stack reaches, and
 * the volatile frame keeps it from being folded into a loop. */
static int32_t overflow(int32_t depth) {
  volatile char frame[4096];
  frame[0] = (char)depth;
  if (depth == INT32_MAX) return frame[0];
  return overflow(depth + 1) + frame[0];
}

static void crashIf(const char* function) {
  const char* how = getenv("FAKE_CRASH");
  const char* in = getenv("FAKE_CRASH_IN");
  if (how == NULL || strcmp(in != NULL ? in : "Think", function) != 0) return;
  if (strcmp(how, "segv") == 0) *(volatile int32_t*)NULL = 1;
  if (strcmp(how, "abort") == 0) abort();
  if (strcmp(how, "stack") == 0) (void)overflow(0);
}

static int onBoard(int32_t column, int32_t row) { return column >= 0 && column <= 7 && row >= 0 && row <= 7; }

EXPORT int32_t isSetStone(const int32_t* column, const int32_t* row) {
  if (!onBoard(*column, *row) || board[*column][*row] != 0) return 0;
  return *row == 7 || board[*column][*row + 1] != 0;
}

EXPORT int32_t setStone(const int32_t* player, const int32_t* column, const int32_t* row) {
  if (!isSetStone(column, row)) return 0;
  board[*column][*row] = *player;
  return 1;
}

EXPORT void initBord(void) {
  crashIf("initBord");
  for (int column = 0; column < 8; ++column)
    for (int row = 0; row < 8; ++row) board[column][row] = 0;
}

EXPORT int32_t getBordState(const int32_t* column, const int32_t* row) {
  return onBoard(*column, *row) ? board[*column][*row] : 0;
}

EXPORT int32_t isEndGame(const int32_t* player, const int32_t* column, const int32_t* row) {
  (void)player, (void)column, (void)row;
  return 0;
}

EXPORT int32_t Think(const int32_t* player) {
  (void)player;
  crashIf("Think");
  const char* answer = getenv("FAKE_THINK_ANSWER");
  return answer != NULL ? (int32_t)strtol(answer, NULL, 10) : 0;
}

EXPORT void setRndPer(const int32_t* percent) {
  (void)percent;
  crashIf("setRndPer");
}
