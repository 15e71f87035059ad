// SPDX-License-Identifier: MIT
// The computer's move: one stone of look-ahead.
//
// Every column that can take a stone offers its lowest empty cell. A candidate
// scores what a stone of the side to move would form there, plus half of what
// the opponent's stone would form there: a run counts only if it has room to
// grow to four, weighted 1, 5, 25 and 1000. The rays out of a candidate are
// walked once, and both sides' scores are read off them.
#include <algorithm>
#include <array>
#include <ctime>
#include <utility>

#include "engine.h"

namespace gravcol {

namespace {

// The single-precision number nearest to 1/32767, which is 32769 / 2^30: a
// little less than 1/32767, so that 32767 * kRandomScale stays below 1 and a
// draw from 0..32767 scales to 0..n-1, never n.
constexpr double kRandomScale = 1.0f / 32767.0f;
static_assert(kRandomScale == 32769.0 / 1073741824.0);

constexpr double kHalf = 0.5;

// The weight of a run by its length: none, one, two, three, four or more.
constexpr std::array<std::int32_t, 5> kRunWeights{0, 1, 5, 25, 1000};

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

std::int32_t Engine::runWeight(std::int32_t n) { return kRunWeights[std::clamp(n, 0, 4)]; }

// Room along the row: the empty cells beyond both ends of the horizontal run
// through (x, y), the far end taken as n cells from its left end.
std::int32_t Engine::isRoomHorizontal(std::int32_t p, std::int32_t x, std::int32_t y, std::int32_t n) const {
  return n + room<kRight>(findHorizontalStart(p, x, y), n) >= 4 ? 1 : 0;
}

std::int32_t Engine::isRoomRising(std::int32_t p, std::int32_t x, std::int32_t y, std::int32_t n) const {
  return n + room<kDownLeft>(findRisingStart(p, x, y), n) >= 4 ? 1 : 0;
}

std::int32_t Engine::isRoomFalling(std::int32_t p, std::int32_t x, std::int32_t y, std::int32_t n) const {
  return n + room<kDownRight>(findFallingStart(p, x, y), n) >= 4 ? 1 : 0;
}

namespace {

// A run of n counts with its weight when n and the room around it reach four.
// n counts the stone itself, so it is at least 1.
std::int32_t term(std::int32_t n, std::int32_t room) {
  return n + room >= 4 ? kRunWeights[std::min(n, 4)] : 0;
}

}  // namespace

// s is a candidate, so its cell is empty.
Engine::Around Engine::around(std::int32_t s) const {
  const std::int32_t x = s % kSize, y = s / kSize;
  assert(cell(x, y) == 0);
  return {x,
          y,
          ray<kLeft>(x, y),
          ray<kRight>(x, y),
          ray<kDown>(x, y, false),  // a column has no room test of its own
          ray<kUpRight>(x, y),
          ray<kDownLeft>(x, y),
          ray<kUpLeft>(x, y),
          ray<kDownRight>(x, y)};
}

// What a stone of k would form in the empty cell at the centre of a: the
// horizontal, vertical, rising and falling terms, as the counters and the room
// tests find them with a trial stone of k in the cell.
std::int32_t Engine::score(const Around& a, std::int32_t k) {
  const Line h = line(a.left, a.right, k);
  // The vertical run is counted downward only, and it is tested along the row
  // with its own length, as if it ran from the left end of the horizontal run.
  // Of the same length it has the same room. Otherwise the walk to the right
  // starts elsewhere, maybe on the candidate's own cell, so for that walk the
  // trial stone goes in.
  const std::int32_t v = 1 + a.below.stonesOf(k);
  std::int32_t vRoom = h.room;
  if (v != h.length) {
    cell(a.x, a.y) = k;
    vRoom = a.left.roomFor(k) + walk<kRight>(0, a.x - a.left.stonesOf(k) + v, a.y);
    cell(a.x, a.y) = 0;
  }
  const Line r = line(a.upRight, a.downLeft, k);
  const Line f = line(a.upLeft, a.downRight, k);
  return term(h.length, h.room) + term(v, vRoom) + term(r.length, r.room) + term(f.length, f.room);
}

std::int32_t Engine::scoreCell(std::int32_t p, std::int32_t s) { return score(around(s), p); }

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

  // Each candidate is looked at once for both sides: its own score plus the
  // opponent's whole score halved, truncated toward zero.
  for (std::int32_t i = 0; i < count; ++i) {
    const Around a = around(list[i]);
    scores[i] = score(a, p) + static_cast<std::int32_t>(static_cast<double>(score(a, q)) * kHalf);
  }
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
