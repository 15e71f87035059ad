// SPDX-License-Identifier: MIT
// The random source behind the computer's random moves, and the one the
// library ships with. Tests replace it to script exact draws.
#pragma once

#include <cstdint>

namespace gravcol {

// A pseudo-random sequence of integers spread evenly over 0..32767.
class RandomSource {
 public:
  virtual void seed(std::int64_t seconds) = 0;
  virtual std::int32_t next() = 0;

 protected:
  constexpr RandomSource() = default;
  ~RandomSource() = default;
};

// SplitMix64 over a 64-bit counter: every output is a bijection of the
// counter, so over its period each 15-bit value comes up equally often.
class SystemRandom final : public RandomSource {
 public:
  constexpr SystemRandom() = default;
  void seed(std::int64_t seconds) override;
  std::int32_t next() override;

 private:
  std::uint64_t state_ = 0;
};

}  // namespace gravcol
