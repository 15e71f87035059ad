// SPDX-License-Identifier: MIT
// Drawing: colours, the device-context handle of a persistent image, and the block
// transfer that copies rectangles of pixels between persistent images.
#pragma once

#include <cstdint>

#if defined(TESSELIN_BACKEND_WIN32)
// The Win32 backend's handle is the system's own device-context handle.
struct HDC__;
#endif

namespace platform {

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// The handle through which a persistent image receives drawing: what the backend's
// drawing works on. Its type is the backend's (backend.h).
#if defined(TESSELIN_BACKEND_WIN32)
using HDC = ::HDC__*;
#else
struct DeviceContext;
using HDC = DeviceContext*;
#endif

// The one raster operation the program uses: a plain, opaque copy.
inline constexpr std::int32_t SRCCOPY = 0x00CC0020;

// Copies nWidth x nHeight pixels from (xSrc, ySrc) of the source image to (x, y) of
// the destination image, without scaling, clipped to both images. Returns non-zero
// when the copy was made, 0 for an unknown raster operation or a null handle.
std::int32_t BitBlt(HDC hDestDC, std::int32_t x, std::int32_t y, std::int32_t nWidth, std::int32_t nHeight,
                    HDC hSrcDC, std::int32_t xSrc, std::int32_t ySrc, std::int32_t dwRop);

}  // namespace platform
