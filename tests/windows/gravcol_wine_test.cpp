// SPDX-License-Identifier: MIT
// Gravcol.dll as a Windows program meets it: loaded by the name "Gravcol",
// bound by name and by ordinal, and called with every argument the address of an
// integer. On 32-bit Windows the calls are stdcall, made in assembly, so that the
// number of bytes each function takes off the stack is measured, not assumed (x64
// has one convention, in which the caller cleans up); the arguments sit in a
// read-only page, so that a write through one is caught.
//
// One program does every check, because each start of Wine costs seconds.
// It prints each failure, then "N passed, M failed", and exits 1 on a failure.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "gravcol.h"
#include "known_answers.h"

namespace {

using gravcol::known::Board;

int passed = 0;
int failed = 0;

bool check(bool ok, const char* what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAIL %s\n", what);
  }
  return ok;
}

template <typename... T>
bool check(bool ok, const char* format, T... detail) {
  char what[256];
  std::snprintf(what, sizeof what, format, detail...);
  return check(ok, static_cast<const char*>(what));
}

// ---- The exports, as the table of the library lists them ----------------

struct Export {
  const char* name;
  WORD ordinal;
  int argc;     // arguments: addresses of 32-bit integers
  int removes;  // bytes the function takes off the stack before it returns
  FARPROC byName = nullptr;
  int calls = 0;
  int wrongPops = 0;
  int writes = 0;
};

enum Fn { kSetStone, kIsSetStone, kInitBord, kGetBordState, kIsEndGame, kThink, kSetRndPer, kCount };

Export exports[kCount] = {
    {"setStone", 1, 3, 12},  {"isSetStone", 2, 2, 8}, {"initBord", 3, 0, 0},  {"getBordState", 4, 2, 8},
    {"isEndGame", 5, 3, 12}, {"Think", 6, 1, 4},      {"setRndPer", 7, 1, 4},
};

// The header's function types must be the stdcall ones that the library exports.
static_assert(
    std::is_same_v<gravcol_setStone_fn,
                   std::int32_t(__stdcall*)(const std::int32_t*, const std::int32_t*, const std::int32_t*)>);
static_assert(std::is_same_v<gravcol_isSetStone_fn,
                             std::int32_t(__stdcall*)(const std::int32_t*, const std::int32_t*)>);
static_assert(std::is_same_v<gravcol_initBord_fn, void(__stdcall*)()>);
static_assert(std::is_same_v<gravcol_getBordState_fn,
                             std::int32_t(__stdcall*)(const std::int32_t*, const std::int32_t*)>);
static_assert(
    std::is_same_v<gravcol_isEndGame_fn,
                   std::int32_t(__stdcall*)(const std::int32_t*, const std::int32_t*, const std::int32_t*)>);
static_assert(std::is_same_v<gravcol_Think_fn, std::int32_t(__stdcall*)(const std::int32_t*)>);
static_assert(std::is_same_v<gravcol_setRndPer_fn, void(__stdcall*)(const std::int32_t*)>);

// ---- Calling with the stack measured -----------------------------------

#if defined(_WIN64)
// x64 has one calling convention, in which the caller owns the stack and a callee
// removes nothing: there is nothing to measure, and the functions are called
// through their types. removed is what the 32-bit table expects.
constexpr bool kStackMeasured = false;
std::int32_t stdcallMeasured(FARPROC fn, const std::int32_t* const* args, int argc, int& removed) {
  using Arg = const std::int32_t*;
  auto generic = reinterpret_cast<void (*)()>(fn);
  removed = -1;
  switch (argc) {
    case 0:
      reinterpret_cast<void (*)()>(generic)();
      return 0;
    case 1:
      return reinterpret_cast<std::int32_t (*)(Arg)>(generic)(args[0]);
    case 2:
      return reinterpret_cast<std::int32_t (*)(Arg, Arg)>(generic)(args[0], args[1]);
    default:
      return reinterpret_cast<std::int32_t (*)(Arg, Arg, Arg)>(generic)(args[0], args[1], args[2]);
  }
}
#else
constexpr bool kStackMeasured = true;

// Pushes the argc addresses of args, the last first, calls fn and answers its
// result; removed gets the number of bytes the callee took off the stack. The
// stack pointer is put back afterwards whatever the callee did, so that a
// wrong count is reported instead of crashing the program.
std::int32_t stdcallMeasured(FARPROC fn, const std::int32_t* const* args, int argc, int& removed) {
  std::int32_t result;
  int count = argc;
  const std::int32_t* const* from = args;
  asm volatile(
      "movl %%esp, %%ebx\n\t"  // the stack pointer before the call sequence
      "1:\n\t"
      "testl %%ecx, %%ecx\n\t"
      "jz 2f\n\t"
      "pushl -4(%%edx,%%ecx,4)\n\t"
      "decl %%ecx\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      "movl %%esp, %%esi\n\t"  // after the pushes
      "call *%%edi\n\t"
      "movl %%esp, %%ecx\n\t"
      "subl %%esi, %%ecx\n\t"  // what the callee took off
      "movl %%ebx, %%esp\n\t"
      : "=a"(result), "+c"(count), "+d"(from)
      : "D"(fn)
      : "ebx", "esi", "memory", "cc");
  removed = count;
  return result;
}
#endif

// The arguments live in a page that is read-only during every call. A write
// through one faults; the handler below notes it, opens the page and lets the
// write go ahead, so that the program carries on and reports it.
std::int32_t* argPage = nullptr;
volatile bool wroteThrough = false;

LONG CALLBACK onWriteToArguments(EXCEPTION_POINTERS* e) {
  const EXCEPTION_RECORD& r = *e->ExceptionRecord;
  if (r.ExceptionCode != EXCEPTION_ACCESS_VIOLATION || r.NumberParameters < 2 ||
      r.ExceptionInformation[0] != 1)
    return EXCEPTION_CONTINUE_SEARCH;
  auto at = reinterpret_cast<const char*>(r.ExceptionInformation[1]);
  auto page = reinterpret_cast<const char*>(argPage);
  if (at < page || at >= page + 4096) return EXCEPTION_CONTINUE_SEARCH;
  DWORD old;
  VirtualProtect(argPage, 4096, PAGE_READWRITE, &old);
  wroteThrough = true;
  return EXCEPTION_CONTINUE_EXECUTION;
}

void protectArgs(DWORD mode) {
  DWORD old;
  VirtualProtect(argPage, 4096, mode, &old);
}

std::int32_t call(Fn f, std::initializer_list<std::int32_t> values = {}) {
  Export& e = exports[f];
  protectArgs(PAGE_READWRITE);
  const std::int32_t* args[3] = {};
  int n = 0;
  for (std::int32_t v : values) {
    argPage[n] = v;
    args[n] = &argPage[n];
    ++n;
  }
  protectArgs(PAGE_READONLY);
  wroteThrough = false;
  int removed = 0;
  std::int32_t result = stdcallMeasured(e.byName, args, e.argc, removed);
  ++e.calls;
  if (kStackMeasured && removed != e.removes) {
    if (e.wrongPops++ == 0) std::printf("FAIL %s took %d bytes off the stack\n", e.name, removed);
  }
  if (wroteThrough) ++e.writes;
  return result;
}

std::int32_t cellAt(std::int32_t x, std::int32_t y) { return call(kGetBordState, {x, y}); }
bool boardIs(const Board& b) {
  for (std::int32_t x = 0; x < 8; ++x)
    for (std::int32_t y = 0; y < 8; ++y) {
      std::int32_t want = 0;
      for (const auto& s : b)
        if (s.col == x && s.row == y) want = s.code;
      if (cellAt(x, y) != want) return false;
    }
  return true;
}
bool build(const Board& b) {
  call(kInitBord);
  for (const auto& s : gravcol::known::inPlayingOrder(b))
    if (call(kSetStone, {s.code, s.col, s.row}) != 1) return false;
  return true;
}

// ---- The checks --------------------------------------------------------

HMODULE lib = nullptr;

bool loadAndBind() {
  lib = LoadLibraryA("Gravcol");
  if (!check(lib != nullptr, "LoadLibraryA(\"Gravcol\") (error %lu)", GetLastError())) return false;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(lib, path, MAX_PATH);
  const char* base = std::strrchr(path, '\\');
  check(base != nullptr && lstrcmpiA(base + 1, "Gravcol.dll") == 0, "loaded as Gravcol.dll, not %s", path);

  for (Export& e : exports) {
    e.byName = GetProcAddress(lib, e.name);
    FARPROC byOrdinal = GetProcAddress(lib, MAKEINTRESOURCEA(e.ordinal));
    check(e.byName != nullptr, "GetProcAddress \"%s\"", e.name);
    check(byOrdinal == e.byName, "ordinal %u is %s", e.ordinal, e.name);
  }
  // Only the plain names and the seven ordinals: no stdcall decoration, no
  // other case, nothing past ordinal 7.
  for (const char* name :
       {"setStone@12", "_setStone@12", "_Think@4", "SetStone", "InitBord", "think", "initBoard"})
    check(GetProcAddress(lib, name) == nullptr, "no export named %s", name);
  check(GetProcAddress(lib, MAKEINTRESOURCEA(8)) == nullptr, "no ordinal 8");

  for (const Export& e : exports)
    if (e.byName == nullptr) return false;
  return true;
}

void versionResource() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(GetModuleHandleA("Gravcol"), path, MAX_PATH);
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (!check(size > 0, "version resource present (error %lu)", GetLastError())) return;
  static char info[4096];
  if (!check(size <= sizeof info && GetFileVersionInfoA(path, 0, size, info), "version resource readable"))
    return;

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  if (check(VerQueryValueA(info, "\\", reinterpret_cast<void**>(&fixed), &len) && len >= sizeof *fixed,
            "fixed version info")) {
    const DWORD ms = (TESSELIN_VERSION_MAJOR << 16) | TESSELIN_VERSION_MINOR;
    const DWORD ls = (TESSELIN_VERSION_PATCH << 16) | TESSELIN_VERSION_TWEAK;
    check(fixed->dwFileVersionMS == ms && fixed->dwFileVersionLS == ls, "file version %lx.%lx",
          fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    check(fixed->dwProductVersionMS == ms && fixed->dwProductVersionLS == ls, "product version %lx.%lx",
          fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    check(fixed->dwFileType == VFT_DLL, "file type DLL");
  }

  // The strings, under the language and code page that the resource names.
  WORD* translation = nullptr;
  if (!check(
          VerQueryValueA(info, "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &len) &&
              len >= 4,
          "translation"))
    return;
  struct Value {
    const char* key;
    const char* expected;
  };
  const Value values[] = {
      {"FileDescription", "Gravcol DLL"},
      {"FileVersion", TESSELIN_VERSION_TEXT},
      {"InternalName", "Gravcol"},
      {"OriginalFilename", "Gravcol.DLL"},
      {"ProductVersion", TESSELIN_VERSION_TEXT},
  };
  for (const Value& v : values) {
    char query[128];
    std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", translation[0], translation[1],
                  v.key);
    char* text = nullptr;
    bool found = VerQueryValueA(info, query, reinterpret_cast<void**>(&text), &len) && text != nullptr;
    check(found && std::strcmp(text, v.expected) == 0, "%s is \"%s\", not \"%s\"", v.key,
          found ? text : "(missing)", v.expected);
  }
}

// Nothing has been called yet: the library holds an empty board.
void freshlyLoaded() {
  bool empty = true, onlyBottomRow = true;
  for (std::int32_t x = 0; x < 8; ++x)
    for (std::int32_t y = 0; y < 8; ++y) {
      empty = empty && cellAt(x, y) == 0;
      onlyBottomRow = onlyBottomRow && call(kIsSetStone, {x, y}) == (y == 7 ? 1 : 0);
    }
  check(empty, "a freshly loaded library has an empty board");
  check(onlyBottomRow, "on the fresh board exactly the bottom row is placeable");
}

// A short game: stones stacked and refused, then four across.
void shortGame() {
  struct Move {
    std::int32_t p, x, y;
    std::int32_t placed, wins;
  };
  const Move moves[] = {
      {100, 3, 7, 1, 0}, {200, 3, 5, 0, 0},  // floats above the empty (3, 6)
      {200, 3, 6, 1, 0}, {100, 3, 6, 0, 0},  // taken
      {100, 4, 7, 1, 0}, {200, 4, 6, 1, 0}, {100, 5, 7, 1, 0}, {200, 5, 6, 1, 0},  // three across for 200
      {100, 6, 7, 1, 1},                                                           // four across for 100
  };
  call(kInitBord);
  call(kSetRndPer, {0});
  Board board;
  for (const Move& m : moves) {
    std::int32_t placed = call(kSetStone, {m.p, m.x, m.y});
    if (placed) board.push_back({m.p, m.x, m.y});
    check(placed == m.placed, "setStone(%d, %d, %d) answers %d", m.p, m.x, m.y, m.placed);
    check(boardIs(board), "board after setStone(%d, %d, %d)", m.p, m.x, m.y);
    if (placed) check(call(kIsEndGame, {m.p, m.x, m.y}) == m.wins, "isEndGame(%d, %d, %d)", m.p, m.x, m.y);
  }
}

void knownAnswers() {
  for (const auto& c : gravcol::known::kRunCases) {
    if (c.query != gravcol::known::Query::isEndGame || !gravcol::known::buildable(c.board)) continue;
    if (!check(build(c.board), "%s: board builds", c.name)) continue;
    check(call(kIsEndGame, {c.p, c.x, c.y}) == c.expected, "%s: isEndGame", c.name);
  }
  call(kSetRndPer, {0});
  for (const auto& c : gravcol::known::kThinkCases) {
    if (!check(build(c.board), "%s: board builds", c.name)) continue;
    std::int32_t answer = call(kThink, {c.player});
    check(answer == c.expected, "%s: Think answers %d, not %d", c.name, answer, c.expected);
    check(boardIs(c.board), "%s: Think leaves the board as it was", c.name);
  }
  // Always random: the draw seeds from the clock, and every answer is still a
  // cell where a stone may go.
  call(kInitBord);
  call(kSetRndPer, {100});
  bool candidates = true;
  for (int i = 0; i < 20; ++i) {
    std::int32_t n = call(kThink, {200});
    candidates = candidates && n >= 56 && n <= 63;
  }
  check(candidates, "random moves land on the bottom row of an empty board");
  call(kSetRndPer, {0});
}

// Cells off the board are refused with 0, and nothing is written for them.
void offTheBoard() {
  if (!check(build(gravcol::known::kOffBoardNeighbours), "the board next to the edges builds")) return;
  for (const auto& [x, y] : gravcol::known::kOffBoard)
    check(call(kSetStone, {100, x, y}) == 0 && call(kIsSetStone, {x, y}) == 0 &&
              call(kGetBordState, {x, y}) == 0 && call(kIsEndGame, {100, x, y}) == 0 &&
              call(kIsEndGame, {0, x, y}) == 0,
          "(%d, %d) off the board is refused", x, y);
  check(boardIs(gravcol::known::kOffBoardNeighbours), "cells off the board leave the board as it was");
}

// Unloaded and loaded again, the library starts over: an empty board and no
// random moves, whatever the last game left.
void reloaded() {
  call(kSetStone, {100, 0, 7});
  call(kSetRndPer, {100});
  FreeLibrary(lib);
  check(GetModuleHandleA("Gravcol") == nullptr, "FreeLibrary unloads Gravcol.dll");
  lib = LoadLibraryA("Gravcol");
  if (!check(lib != nullptr, "Gravcol.dll loads again")) return;
  for (Export& e : exports) e.byName = GetProcAddress(lib, e.name);
  check(boardIs({}), "a library loaded again has an empty board");
  bool plain = true;
  for (int i = 0; i < 20; ++i) plain = plain && call(kThink, {200}) == 59;
  check(plain, "a library loaded again makes no random moves");
}

void callingConvention() {
  for (const Export& e : exports) {
    check(e.calls > 0 && e.wrongPops == 0, "%s takes its %d bytes off the stack (%d calls)", e.name,
          kStackMeasured ? e.removes : 0, e.calls);
    check(e.writes == 0, "%s writes through none of its arguments", e.name);
    if (kStackMeasured) {
      std::printf("%-12s ordinal %u  removes %2d bytes  %4d calls\n", e.name, e.ordinal, e.removes, e.calls);
    } else {
      std::printf("%-12s ordinal %u  %4d calls\n", e.name, e.ordinal, e.calls);
    }
  }
}

LONG WINAPI onCrash(EXCEPTION_POINTERS* e) {
  std::printf("FAIL crashed: exception %08lx at %p\n", e->ExceptionRecord->ExceptionCode,
              e->ExceptionRecord->ExceptionAddress);
  std::fflush(stdout);
  ExitProcess(3);
}

}  // namespace

int main() {
  // No dialog on a crash: the test runs without a display.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(onCrash);
  argPage = static_cast<std::int32_t*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  AddVectoredExceptionHandler(1, onWriteToArguments);

  if (loadAndBind()) {
    freshlyLoaded();
    versionResource();
    shortGame();
    knownAnswers();
    offTheBoard();
    reloaded();
    callingConvention();
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
