// SPDX-License-Identifier: MIT
// The form runtime's program-wide services: starting the program, ending it, the
// standard handling of unhandled errors, and the checked integer arithmetic of the
// game code (16-bit values, 32-bit values, -1/0 truth values).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Truth values of the game code are 16-bit: -1 is true, 0 is false, and any
// non-zero value tests true.
using Boolean = std::int16_t;
inline constexpr Boolean kTrue = -1;
inline constexpr Boolean kFalse = 0;

// The runtime's error numbers.
enum class ErrorNumber : int {
  kInvalidProcedureCall = 5,
  kOverflow = 6,
  kLibraryNotLoaded = 48,
  kInvalidPicture = 481,
  kEntryPointNotFound = 453,
};

// Creates the application, runs `startup` (the program's start-up procedure), then
// delivers the events of the program's windows until none is left or End runs.
// Returns the process's exit status.
int RunProgram(int argc, char** argv, void (*startup)());

// Ends the program at once: no unload handler runs and nothing is saved. The exit
// status is 0.
[[noreturn]] void End();

// The standard handling of an unhandled error: the error is written to stderr and,
// on a platform with a screen, shown in a message box that names it; then the
// program ends with a non-zero exit status. Nothing of the program runs after it.
[[noreturn]] void RaiseError(ErrorNumber number, const std::string& description);

// 16-bit signed narrowing of a 32-bit value; raises the overflow error outside
// -32768..32767.
std::int16_t ToInt16(std::int32_t value);

// Rounds to the nearest whole number, an exact half to the even neighbour, into a
// 32-bit signed value; raises the overflow error when the result doesn't fit.
std::int32_t RoundToInt32(float value);

// The low 16 bits of a 32-bit result, as the game code reads the engine's answers.
inline std::int16_t LowWord(std::int32_t value) { return static_cast<std::int16_t>(value & 0xFFFF); }

}  // namespace platform
