/* SPDX-License-Identifier: MIT */
/*
 * A stand-in for the engine under its file name (../stand_in_engine.c) whose Think
 * answers whatever FAKE_THINK_ANSWER holds (0 when it is unset), whatever the board.
 * FAKE_CRASH names a way to bring the process down ("segv", "abort", "stack") and
 * FAKE_CRASH_IN the function that does it ("Think" when it is unset).
 */
#include <stdlib.h>
#include <string.h>

#include "stand_in_engine.h"

/* Deeper than any stack: the recursion stops only at a depth no stack reaches, and
 * the volatile frame keeps it from being folded into a loop. */
static int32_t overflow(int32_t depth) {
  volatile char frame[4096];
  frame[0] = (char)depth;
  if (depth == INT32_MAX) return frame[0];
  return overflow(depth + 1) + frame[0];
}

void standInEntered(const char* function) {
  const char* how = getenv("FAKE_CRASH");
  const char* in = getenv("FAKE_CRASH_IN");
  if (how == NULL || strcmp(in != NULL ? in : "Think", function) != 0) return;
  if (strcmp(how, "segv") == 0) *(volatile int32_t*)NULL = 1;
  if (strcmp(how, "abort") == 0) abort();
  if (strcmp(how, "stack") == 0) (void)overflow(0);
}

int32_t standInThinkAnswer(void) {
  const char* answer = getenv("FAKE_THINK_ANSWER");
  return answer != NULL ? (int32_t)strtol(answer, NULL, 10) : 0;
}
