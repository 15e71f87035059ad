// SPDX-License-Identifier: MIT
// One call of Think through the exported function, for counting its
// instructions: valgrind --tool=callgrind --toggle-collect=Think
// gravcol_think_once [CASE], where CASE names a board of the known answers
// (EmptyFirst when none is given, MidGameFirstWinsFalling for the middle game).
// The board is built through setStone first, outside the count; the exit
// status is 0 when Think gives the known answer.
#include <cstdio>
#include <cstring>

#include "gravcol.h"
#include "known_answers.h"

int main(int argc, char** argv) {
  const char* name = argc > 1 ? argv[1] : "EmptyFirst";
  for (const auto& c : gravcol::known::kThinkCases) {
    if (std::strcmp(c.name, name) != 0) continue;
    for (const auto& s : gravcol::known::inPlayingOrder(c.board))
      if (setStone(&s.code, &s.col, &s.row) != 1) return 2;
    return Think(&c.player) == c.expected ? 0 : 1;
  }
  std::fprintf(stderr, "no known board named %s\n", name);
  return 2;
}
