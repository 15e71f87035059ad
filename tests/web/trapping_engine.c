/* SPDX-License-Identifier: MIT */
/*
 * A stand-in for the browser's engine, served as Gravcol.wasm (../stand_in_engine.c),
 * with one function that traps (the wasm `unreachable`), as an engine with a fault
 * would: Think, or initBord when TRAP_IN_INITBORD is defined, which the program
 * calls before its first frame.
 */
#include "stand_in_engine.h"

#ifdef TRAP_IN_INITBORD
#define TRAPPING "initBord"
#else
#define TRAPPING "Think"
#endif

/* Compared here, not with strcmp: a side module gets from the program only what it
 * exports, and it exports no C library. */
void standInEntered(const char* function) {
  const char* trapping = TRAPPING;
  while (*function != '\0' && *function == *trapping) ++function, ++trapping;
  if (*function == *trapping) __builtin_trap();
}

/* The first column's lowest cell, never reached by a stone here. */
int32_t standInThinkAnswer(void) { return 7 * 8; }
