// SPDX-License-Identifier: MIT
// Speed of the engine: the computer's move, the end test, and whole games
// played through the exported functions. Each benchmark also counts heap
// allocations per iteration, which must stay 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine.h"
#include "gravcol.h"
#include "known_answers.h"
#include "library_note.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counting replacements of the global allocation functions. GCC takes the
// free() below for a mismatch with the inlined new; it is the matching pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using gravcol::known::Board;
using gravcol::known::kMidGame;

class NoRandom final : public gravcol::RandomSource {
 public:
  void seed(std::int64_t) override {}
  std::int32_t next() override { return 32767; }
};

void place(gravcol::Engine& e, const Board& b) {
  for (const auto& s : b) e.bord[s.col * 8 + s.row] = s.code;
}

// Allocations made by the timed loop alone: read the count right after it, before
// the counters (whose map allocates) are filled in.
void reportAllocations(benchmark::State& state, long during) {
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(during) / static_cast<double>(state.iterations()));
}

void BM_ThinkCore(benchmark::State& state, const Board* board) {
  NoRandom random;
  gravcol::Engine e{random};
  place(e, *board);
  const long before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(e.Think(state.range(0)));
  reportAllocations(state, allocations.load() - before);
}
const Board kEmpty{};
BENCHMARK_CAPTURE(BM_ThinkCore, empty, &kEmpty)->Arg(100);
BENCHMARK_CAPTURE(BM_ThinkCore, open_three, &gravcol::known::kOpenThreeOfFirst)->Arg(200);
BENCHMARK_CAPTURE(BM_ThinkCore, win_or_block, &gravcol::known::kWinOrBlock)->Arg(200);
BENCHMARK_CAPTURE(BM_ThinkCore, mid_game, &kMidGame)->Arg(100);

void BM_ThinkExport(benchmark::State& state) {
  initBord();
  const std::int32_t p = 100, per = static_cast<std::int32_t>(state.range(0));
  setRndPer(&per);
  const long before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(Think(&p));
  reportAllocations(state, allocations.load() - before);
}
BENCHMARK(BM_ThinkExport)->Arg(0)->Arg(40);

void BM_isEndGame(benchmark::State& state) {
  NoRandom random;
  gravcol::Engine e{random};
  place(e, kMidGame);
  const long before = allocations.load();
  for (auto _ : state)
    for (std::int32_t x = 0; x < 8; ++x)
      for (std::int32_t y = 0; y < 8; ++y) benchmark::DoNotOptimize(e.isEndGame(100, x, y));
  const long during = allocations.load() - before;
  state.SetItemsProcessed(state.iterations() * 64);
  reportAllocations(state, during);
}
BENCHMARK(BM_isEndGame);

// The computer against itself through the seven exports, from the empty board
// to a win or a full board, at a given random-move percentage.
void BM_SelfPlayedGame(benchmark::State& state) {
  const std::int32_t per = static_cast<std::int32_t>(state.range(0));
  setRndPer(&per);
  long stones = 0;
  const long before = allocations.load();
  for (auto _ : state) {
    initBord();
    std::int32_t p = 100;
    for (int i = 0; i < 64; ++i) {
      const std::int32_t move = Think(&p);
      const std::int32_t x = move % 8, y = move / 8;
      setStone(&p, &x, &y);
      ++stones;
      if (isEndGame(&p, &x, &y)) break;
      p = p == 100 ? 200 : 100;
    }
  }
  const long during = allocations.load() - before;
  state.counters["stones/game"] = benchmark::Counter(static_cast<double>(stones) / state.iterations());
  reportAllocations(state, during);
}
BENCHMARK(BM_SelfPlayedGame)->Arg(0)->Arg(40);

}  // namespace

int main(int argc, char** argv) {
  explainTheLibraryWarning();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
