/* SPDX-License-Identifier: MIT */
/* A library that has the engine's file name and none of its functions. */
int tesselin_no_engine_here(void) { return 0; }
