/* SPDX-License-Identifier: MIT */
/* A Windows program that loads Gravcol.dll by name from its own folder and asks it
 * for a move: the header declares the functions __stdcall on 32-bit Windows, so one
 * source serves both kinds of program. */
#include <gravcol.h>
#include <stdio.h>
#include <windows.h>

int main(void) {
  HMODULE lib = LoadLibraryA("Gravcol");
  if (lib == NULL) {
    fprintf(stderr, "Gravcol.dll not loaded: error %lu\n", GetLastError());
    return 1;
  }
  /* FARPROC is cast through void (*)(void), the type that matches any function, so
   * that GCC's -Wcast-function-type stays quiet on 64-bit Windows too. */
  gravcol_initBord_fn initBord = (gravcol_initBord_fn)(void (*)(void))GetProcAddress(lib, "initBord");
  gravcol_setStone_fn setStone = (gravcol_setStone_fn)(void (*)(void))GetProcAddress(lib, "setStone");
  gravcol_Think_fn Think = (gravcol_Think_fn)(void (*)(void))GetProcAddress(lib, "Think");
  if (initBord == NULL || setStone == NULL || Think == NULL) {
    fprintf(stderr, "Gravcol.dll lacks a function\n");
    return 1;
  }

  initBord();
  int32_t me = GRAVCOL_FIRST, column = 3, row = 7;
  int32_t placed = setStone(&me, &column, &row); /* 1: placed at the bottom of column 3 */
  int32_t other = GRAVCOL_SECOND;
  int32_t n = Think(&other); /* position number: column n % 8, row n / 8 */

  printf("placed: %d\n", (int)placed);
  printf("the computer answers in column %d, row %d\n", (int)(n % 8), (int)(n / 8));
  return placed == 1 && n >= 0 ? 0 : 1;
}
