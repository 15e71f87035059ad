/* SPDX-License-Identifier: MIT */
/* A third party's program, built against an installed Gravcol: it links the library
 * and asks it two questions with known answers. */
#include <gravcol.h>
#include <stdio.h>

int main(void) {
  int32_t first = GRAVCOL_FIRST, row = 7, column;

  /* On the empty board the computer takes the bottom cell of column 3. */
  initBord();
  int32_t move = Think(&first);

  /* Four circles across the bottom row end the game. */
  int32_t placed = 0;
  for (column = 0; column < 4; ++column) placed += setStone(&first, &column, &row);
  column = 3;
  int32_t four = isEndGame(&first, &column, &row);

  printf("Think on the empty board: %d\n", (int)move);
  printf("stones placed: %d, four in a row: %d\n", (int)placed, (int)four);
  return move == 59 && placed == 4 && four == 1 ? 0 : 1;
}
