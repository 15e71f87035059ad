// One call of Think on the empty board through the exported function, for
// counting its instructions: valgrind --tool=callgrind --toggle-collect=Think
#include "gravcol.h"

int main() {
  const int32_t p = 100;
  return Think(&p) == 59 ? 0 : 1;
}
