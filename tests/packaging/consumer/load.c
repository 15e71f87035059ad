/* SPDX-License-Identifier: MIT */
/* A third party's program that loads Gravcol by name at run time, as the game does:
 * it needs the header, not the link library. */
#include <dlfcn.h>
#include <gravcol.h>
#include <stdio.h>

int main(void) {
  void* lib = dlopen("libGravcol.so.1", RTLD_NOW);
  if (lib == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  gravcol_initBord_fn initBord = (gravcol_initBord_fn)dlsym(lib, "initBord");
  gravcol_setStone_fn setStone = (gravcol_setStone_fn)dlsym(lib, "setStone");
  gravcol_Think_fn Think = (gravcol_Think_fn)dlsym(lib, "Think");
  if (initBord == NULL || setStone == NULL || Think == NULL) {
    fprintf(stderr, "%s\n", dlerror());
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
