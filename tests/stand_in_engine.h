/* SPDX-License-Identifier: MIT */
/*
 * A stand-in for the engine, for the tests that load one in place of Gravcol: the
 * seven functions over a board with the placement rule and no four in a row ever
 * (stand_in_engine.c). Each stand-in says in two functions of its own what sets it
 * apart: what happens as one of the seven is entered, and what Think answers.
 */
#ifndef TESSELIN_STAND_IN_ENGINE_H
#define TESSELIN_STAND_IN_ENGINE_H

#include <stdint.h>

/* Called first by initBord, Think and setRndPer, with the function's name. */
void standInEntered(const char* function);

/* Think's answer, whatever the board. */
int32_t standInThinkAnswer(void);

#endif
