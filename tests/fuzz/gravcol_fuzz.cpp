// SPDX-License-Identifier: MIT
// The engine under libFuzzer, through its seven exported functions only, as
// any program that loads the library sees it.
//
// An input is a sequence of calls. Each call opens with one byte: its top
// five bits, mod 7, pick the function in the order of the header (setStone,
// isSetStone, initBord, getBordState, isEndGame, Think, setRndPer), and its
// bit k says how argument k follows: set, as four bytes, little-endian, any
// 32-bit value; clear, as one byte, 0..255. Board cells, the two player codes
// and the usual percentages thus take a byte each, and a game takes a few
// bytes a stone. A call whose arguments the end of the input cuts off is not
// made. Every input starts from an empty board with no random moves.
//
// Beside the engine the target keeps a board of its own, built by the
// placement rule, and after every call it checks:
//  - the answer: the placement rule for setStone and isSetStone, the stored
//    code for getBordState, a look along the four lines for isEndGame, and
//    for Think the lowest empty cell of a column that can take a stone, or
//    GRAVCOL_NO_CANDIDATE exactly when no cell is empty;
//  - a cell off the board answers 0 from every function that takes a cell;
//  - every one of the 64 cells holds what it should (Think changes none),
//    and no stone hangs above an empty cell;
//  - no argument was written through.
// Reads and writes outside the board are for AddressSanitizer and the C++
// library's bounds checks to find. A broken check prints what broke and
// traps, and libFuzzer keeps the input.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "gravcol.h"

namespace {

constexpr std::int32_t kSize = 8;

[[noreturn]] void fail(const char* what, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0) {
  std::fprintf(stderr, "gravcol_fuzz: %s (%d, %d, %d)\n", what, a, b, c);
  __builtin_trap();
}

bool onBoard(std::int32_t x, std::int32_t y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }

// The board as it should be, indexed [column][row].
struct Expected {
  std::array<std::array<std::int32_t, kSize>, kSize> cell{};

  std::int32_t at(std::int32_t x, std::int32_t y) const { return cell[x][y]; }

  bool placeable(std::int32_t x, std::int32_t y) const {
    return onBoard(x, y) && at(x, y) == 0 && (y == kSize - 1 || at(x, y + 1) != 0);
  }

  bool full() const {
    for (const auto& column : cell)
      for (std::int32_t c : column)
        if (c == 0) return false;
    return true;
  }

  // How many cells beyond (x, y), one step (dx, dy) after another, hold p.
  std::int32_t run(std::int32_t p, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) const {
    std::int32_t n = 0;
    for (std::int32_t c = x + dx, r = y + dy; onBoard(c, r) && at(c, r) == p; c += dx, r += dy) ++n;
    return n;
  }

  // Four or more of p in a row through (x, y): the whole line across and
  // along both diagonals, but in the column only the cell and those below it.
  // Codes are compared for equality alone, so with p = 0 the empty cells
  // count as a run.
  std::int32_t fourInARow(std::int32_t p, std::int32_t x, std::int32_t y) const {
    if (!onBoard(x, y) || at(x, y) != p) return 0;
    const std::int32_t across = 1 + run(p, x, y, -1, 0) + run(p, x, y, 1, 0);
    const std::int32_t down = 1 + run(p, x, y, 0, 1);  // rows grow downward
    const std::int32_t falling = 1 + run(p, x, y, -1, -1) + run(p, x, y, 1, 1);
    const std::int32_t rising = 1 + run(p, x, y, 1, -1) + run(p, x, y, -1, 1);
    return across >= 4 || down >= 4 || falling >= 4 || rising >= 4 ? 1 : 0;
  }
};

Expected expected;

// The engine's board, read back cell by cell, against the expected one.
void checkBoard() {
  for (std::int32_t x = 0; x < kSize; ++x) {
    bool emptyBelow = false;
    for (std::int32_t y = kSize - 1; y >= 0; --y) {
      const std::int32_t code = getBordState(&x, &y);
      if (code != expected.at(x, y)) fail("a cell holds the wrong code", x, y, code);
      if (code == 0)
        emptyBelow = true;
      else if (emptyBelow)
        fail("a stone hangs above an empty cell", x, y, code);
    }
  }
}

void expectAnswer(const char* function, std::int32_t got, std::int32_t want, std::int32_t a,
                  std::int32_t b = 0, std::int32_t c = 0) {
  if (got == want) return;
  std::fprintf(stderr, "gravcol_fuzz: %s answered %d, expected %d\n", function, got, want);
  fail("a wrong answer, for the arguments", a, b, c);
}

// Arguments each function takes, in the order of the header.
constexpr std::array<std::size_t, 7> kArgCount{3, 2, 0, 2, 3, 1, 1};

// One call's function and arguments, read from the input at i; false when the
// input ends before the call does.
bool readCall(const std::uint8_t* data, std::size_t size, std::size_t& i, std::size_t& op,
              std::array<std::int32_t, 3>& arg) {
  const std::uint8_t head = data[i++];
  op = (head >> 3) % kArgCount.size();
  for (std::size_t k = 0; k < kArgCount[op]; ++k) {
    const std::size_t width = (head & (1u << k)) != 0 ? 4 : 1;
    if (size - i < width) return false;
    std::uint32_t u = 0;
    for (std::size_t b = 0; b < width; ++b) u |= std::uint32_t{data[i++]} << (8 * b);
    arg[k] = static_cast<std::int32_t>(u);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  initBord();
  const std::int32_t noRandom = 0;
  setRndPer(&noRandom);
  expected = Expected{};
  checkBoard();

  std::size_t i = 0;
  while (i < size) {
    std::size_t op = 0;
    std::array<std::int32_t, 3> arg{};
    if (!readCall(data, size, i, op, arg)) break;
    const auto passed = arg;
    const std::int32_t *a = &arg[0], *b = &arg[1], *c = &arg[2];

    switch (op) {
      case 0: {  // setStone(player, column, row)
        const bool placeable = expected.placeable(*b, *c);
        expectAnswer("setStone", setStone(a, b, c), placeable ? 1 : 0, *a, *b, *c);
        if (placeable) expected.cell[*b][*c] = *a;
        break;
      }
      case 1:  // isSetStone(column, row)
        expectAnswer("isSetStone", isSetStone(a, b), expected.placeable(*a, *b) ? 1 : 0, *a, *b);
        break;
      case 2:  // initBord()
        initBord();
        expected = Expected{};
        break;
      case 3:  // getBordState(column, row)
        expectAnswer("getBordState", getBordState(a, b), onBoard(*a, *b) ? expected.at(*a, *b) : 0, *a, *b);
        break;
      case 4:  // isEndGame(player, column, row)
        expectAnswer("isEndGame", isEndGame(a, b, c), expected.fourInARow(*a, *b, *c), *a, *b, *c);
        break;
      case 5: {  // Think(player)
        const std::int32_t n = Think(a);
        if (expected.full()) {
          expectAnswer("Think on a full board", n, GRAVCOL_NO_CANDIDATE, *a);
        } else {
          if (n < 0 || n >= kSize * kSize) fail("Think answered no cell of the board", *a, n);
          if (!expected.placeable(n % kSize, n / kSize))
            fail("Think answered a cell that can't take a stone", *a, n);
        }
        break;
      }
      case 6:  // setRndPer(percent)
        setRndPer(a);
        break;
    }
    if (arg != passed) fail("an argument was written through", passed[0], passed[1], passed[2]);
    checkBoard();
  }
  return 0;
}
