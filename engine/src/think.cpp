// SPDX-License-Identifier: MIT
// The computer's move: one stone of look-ahead.
//
// Every column that can take a stone offers its lowest empty cell. A candidate
// scores what a stone of the side to move would form there, plus half of what
// the opponent's stone would form there: a run counts only if it has room to
// grow to four, weighted 1, 5, 25 and 1000.
#include <ctime>
#include <utility>

#include "engine.h"
#include "runs.h"

namespace gravcol {

namespace {

// The single-precision number nearest to 1/32767, which is 32769 / 2^30: a
// little less than 1/32767, so that 32767 * kRandomScale stays below 1 and a
// draw from 0..32767 scales to 0..n-1, never n.
constexpr double kRandomScale = 1.0f / 32767.0f;
static_assert(kRandomScale == 32769.0 / 1073741824.0);

constexpr double kHalf = 0.5;

}  // namespace

void Engine::listCandidates(List& list, std::int32_t& count) const {
  count = 0;
  for (std::int32_t x = 0; x < kSize; ++x) {
    for (std::int32_t y = kSize - 1; y >= 0; --y) {
      if (cell(x, y) == 0) {
        list[count++] = y * kSize + x;
        break;
      }
    }
  }
}

// The weight of a run by its length: four or more 1000; one to three 1, 5, 25;
// none 0.
std::int32_t Engine::runWeight(std::int32_t n) {
  static constexpr std::int32_t kWeights[] = {0, 1, 5, 25};
  if (n >= 4) return 1000;
  return n >= 1 ? kWeights[n] : 0;
}

// s is a candidate, so its cell is empty: a trial stone of p goes in, the
// runs it would join are measured with it in place, and it comes out again.
// Every run counts the trial stone, so every length is at least 1. Each start
// found is handed to the counter and the room test of its direction.
std::int32_t Engine::scoreCell(std::int32_t p, std::int32_t s) {
  assert(s >= 0 && s < kSize * kSize);
  const std::int32_t x = columnOf(s), y = rowOf(s);
  assert(cell(x, y) == 0);
  cell(x, y) = p;
  std::int32_t total = 0;
  const std::int32_t horizontal = findHorizontalStart(p, x, y);
  const std::int32_t h = countHorizontal(p, horizontal);
  if (isRoomHorizontal(horizontal, h) != 0) total += runWeight(h);
  // A column has no room test of its own: the run down it is tested along the row.
  const std::int32_t v = countVertical(p, x, y);
  if (isRoomHorizontal(horizontal, v) != 0) total += runWeight(v);
  const std::int32_t rising = findRisingStart(p, x, y);
  const std::int32_t r = countRisingDiagonal(p, rising);
  if (isRoomRising(rising, r) != 0) total += runWeight(r);
  const std::int32_t falling = findFallingStart(p, x, y);
  const std::int32_t f = countFallingDiagonal(p, falling);
  if (isRoomFalling(falling, f) != 0) total += runWeight(f);
  cell(x, y) = 0;
  return total;
}

// Exchanges only on strictly less, so entry 0 ends as the leftmost of the best;
// below it, equal scores may leave column order.
void Engine::sortByScore(List& list, List& scores, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    for (std::int32_t j = i + 1; j < count; ++j) {
      if (scores[i] < scores[j]) {
        std::swap(scores[i], scores[j]);
        std::swap(list[i], list[j]);
      }
    }
  }
}

// One value from the generator, scaled to 0..n-1 (0 for n = 0, and minus the
// result for -n when n is negative). The generator is seeded from the clock at
// the first draw of the library's life, never again.
std::int32_t Engine::randomInt(std::int32_t n) {
  if (rndSeeded == 0) {
    random_->seed(static_cast<std::int64_t>(std::time(nullptr)));
    rndSeeded = 1;
  }
  const std::int32_t r = random_->next();
  return static_cast<std::int32_t>(static_cast<double>(r) * static_cast<double>(n) * kRandomScale);
}

std::int32_t Engine::Think(std::int32_t p) {
  const std::int32_t q = p == kFirst ? kSecond : kFirst;
  List list{}, scores{};
  std::int32_t count = 0;
  listCandidates(list, count);
  if (count == 0) return kNoCandidate;  // a full board: nothing to choose, nothing drawn

  // Every own score first, then the opponent's, each halved as a whole and
  // truncated toward zero.
  for (std::int32_t i = 0; i < count; ++i) scores[i] = scoreCell(p, list[i]);
  for (std::int32_t i = 0; i < count; ++i)
    scores[i] += static_cast<std::int32_t>(static_cast<double>(scoreCell(q, list[i])) * kHalf);
  sortByScore(list, scores, count);

  if (rndPer != 0) {
    // A signed division truncated toward zero; no probability in percent: 40
    // gives k = 2, a random move on half the draws.
    const std::int32_t k = 100 / rndPer;
    if (randomInt(k) == 0) return list[randomInt(count)];
  }
  return list[0];
}

}  // namespace gravcol
