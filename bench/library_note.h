// SPDX-License-Identifier: MIT
// What the benchmark programs say before Google Benchmark's own header. Debian's
// libbenchmark is built without NDEBUG, so every run prints "***WARNING***
// Library was built as DEBUG. Timings may be affected."; the build finds out
// whether the linked library says so (TESSELIN_BENCH_LIBRARY_DEBUG) and names
// its own configuration (TESSELIN_BENCH_CONFIG), so that the warning is read for
// what it is: the timed loop (`for (auto _ : state)`) is inline code of the
// library's header, compiled into this program with this build's optimisation;
// only the library's start, stop and reporting around it carry its assertions.
#pragma once

#include <cstdio>

inline void explainTheLibraryWarning() {
#if TESSELIN_BENCH_LIBRARY_DEBUG
  std::fputs(
      "note: the DEBUG warning below is about the benchmark library itself, as Debian builds it; "
      "the code measured here, and the timed loop with it, is this program's own " TESSELIN_BENCH_CONFIG
      " build\n",
      stderr);
#endif
}
