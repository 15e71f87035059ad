// SPDX-License-Identifier: MIT
// The game's pixels on the screen's: fractional places, and the images scaled by
// the program itself to the window pixels they fill.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "backend_objects.h"

namespace platform::win32 {

float gameAt(int window, int dpi) {
  return static_cast<float>(static_cast<double>(window) * 96.0 / static_cast<double>(dpi));
}

int nearestWindow(float game, int dpi) {
  return static_cast<int>(std::lround(static_cast<double>(game) * static_cast<double>(dpi) / 96.0));
}

void show(HWND window, const PersistentImage* image, int dpi) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;
  if (image != nullptr && width > 0 && height > 0) {
    if (dpi == 96 && width == image->width && height == image->height) {
      ::BitBlt(dc, 0, 0, width, height, image->dc, 0, 0, static_cast<DWORD>(platform::SRCCOPY));
    } else {
      // Window pixel x shows image pixel toGame(x): the pixel that a press there
      // lands on (pressAt). The system's own stretching rounds otherwise at some
      // pixels between whole factors, so the program fills a buffer of the window's
      // size itself and hands it over one pixel to one.
      static std::vector<std::uint32_t> scaled;
      scaled.resize(std::size_t(width) * std::size_t(height));
      std::vector<int> columns(static_cast<std::size_t>(width));
      for (int x = 0; x < width; ++x) columns[std::size_t(x)] = std::min(toGame(x, dpi), image->width - 1);
      for (int y = 0; y < height; ++y) {
        const std::uint32_t* from = image->bits + std::size_t(std::min(toGame(y, dpi), image->height - 1)) *
                                                      std::size_t(image->width);
        std::uint32_t* to = scaled.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) to[x] = from[columns[std::size_t(x)]];
      }
      BITMAPINFO info = topDownBitmap(width, height);
      SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                        static_cast<UINT>(height), scaled.data(), &info, DIB_RGB_COLORS);
    }
  }
  EndPaint(window, &paint);
}

}  // namespace platform::win32
