// SPDX-License-Identifier: MIT
#include "random.h"

namespace gravcol {

// A negative value wraps modulo 2^64, and every starting state is valid.
void SystemRandom::seed(std::int64_t seconds) { state_ = static_cast<std::uint64_t>(seconds); }

std::int32_t SystemRandom::next() {
  // The step is odd, so the wrapping counter visits all 2^64 states before repeating.
  state_ += 0x9E3779B97F4A7C15u;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  return static_cast<std::int32_t>(z >> 49);  // the top 15 bits: 0..32767
}

}  // namespace gravcol
