// SPDX-License-Identifier: MIT
// What drawing does the same on every backend: the checks of BitBlt, the pictures
// decoded once each, and the clipped copy between rows of 4-byte pixels.
#include "graphics.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "backend.h"

namespace platform {

std::int32_t BitBlt(HDC hDestDC, std::int32_t x, std::int32_t y, std::int32_t nWidth, std::int32_t nHeight,
                    HDC hSrcDC, std::int32_t xSrc, std::int32_t ySrc, std::int32_t dwRop) {
  if (dwRop != SRCCOPY || hDestDC == nullptr || hSrcDC == nullptr) return 0;
  return CopyBlock(hDestDC, x, y, nWidth, nHeight, hSrcDC, xSrc, ySrc);
}

const Picture& LoadPicture(const char* path) {
  static std::map<std::string, std::shared_ptr<const Picture>> pictures;
  auto it = pictures.find(path);
  if (it == pictures.end()) {
    std::shared_ptr<const Picture> decoded = DecodePicture(path);
    if (decoded == nullptr) RaiseError(ErrorNumber::kInvalidPicture, std::string("Invalid picture ") + path);
    it = pictures.emplace(path, std::move(decoded)).first;
  }
  return *it->second;
}

void CopyRows(const PixelRows<std::uint8_t>& to, std::int32_t x, std::int32_t y, std::int32_t width,
              std::int32_t height, const PixelRows<const std::uint8_t>& from, std::int32_t fromX,
              std::int32_t fromY) {
  // Clip the block to both images, moving source and destination together. The sums
  // are formed in 64 bits, so no argument can overflow them.
  std::int64_t dx = x, dy = y, sx = fromX, sy = fromY, w = width, h = height;
  const auto cutLeft = std::max<std::int64_t>({0, -dx, -sx});
  const auto cutTop = std::max<std::int64_t>({0, -dy, -sy});
  dx += cutLeft, sx += cutLeft, w -= cutLeft;
  dy += cutTop, sy += cutTop, h -= cutTop;
  w = std::min<std::int64_t>({w, to.width - dx, from.width - sx});
  h = std::min<std::int64_t>({h, to.height - dy, from.height - sy});
  if (w <= 0 || h <= 0) return;

  // The program copies between two images, never within one; were the rows of one
  // image to overlap, a row could be read after it was written, but never outside
  // the image.
  const auto bytes = static_cast<std::size_t>(w) * 4;
  for (std::int64_t row = 0; row < h; ++row)
    std::memmove(to.pixels + (dy + row) * to.stride + dx * 4, from.pixels + (sy + row) * from.stride + sx * 4,
                 bytes);
}

}  // namespace platform
