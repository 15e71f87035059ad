// SPDX-License-Identifier: MIT
// <windows.h> for the Win32 backend and for the tests that drive it. The system's
// SRCCOPY is a macro, which would rewrite the interface's constant of the same name
// wherever graphics.h came after it; so the interface comes first, the two values
// are checked to be the same raster operation, and the macro goes.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

namespace platform::win32 {
inline constexpr std::int32_t kInterfaceSrcCopy = platform::SRCCOPY;
}  // namespace platform::win32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

static_assert(static_cast<std::int32_t>(SRCCOPY) == platform::win32::kInterfaceSrcCopy,
              "the interface's SRCCOPY is gdi32's");
#undef SRCCOPY
