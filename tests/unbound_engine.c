/* SPDX-License-Identifier: MIT */
/*
 * A stand-in for the engine (stand_in_engine.c) whose Think needs a function that
 * neither the program nor any library provides: a loader that binds every function
 * at the load refuses it there.
 */
#include "stand_in_engine.h"

int32_t tesselin_nowhere(void);

void standInEntered(const char* function) { (void)function; }

int32_t standInThinkAnswer(void) { return tesselin_nowhere(); }
