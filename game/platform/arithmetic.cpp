// SPDX-License-Identifier: MIT
// The checked integer arithmetic of the game code, the same on every backend.
#include <cmath>
#include <limits>

#include "runtime.h"

namespace platform {

std::int16_t ToInt16(std::int32_t value) {
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
    RaiseError(ErrorNumber::kOverflow, "Overflow");
  return static_cast<std::int16_t>(value);
}

std::int32_t RoundToInt32(float value) {
  // nearbyint rounds in the default mode, to nearest with halves to even.
  const double rounded = std::nearbyint(static_cast<double>(value));
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max()))
    RaiseError(ErrorNumber::kOverflow, "Overflow");
  return static_cast<std::int32_t>(rounded);
}

}  // namespace platform
