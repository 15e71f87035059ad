// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "backend_objects.h"
#include "platform/runtime.h"

namespace platform {

const QImage& Picture(const char* path) {
  static std::map<std::string, QImage> pictures;
  auto it = pictures.find(path);
  if (it == pictures.end()) {
    QImage image(QString::fromUtf8(path));
    if (image.isNull()) RaiseError(ErrorNumber::kInvalidPicture, std::string("Invalid picture ") + path);
    it = pictures.emplace(path, std::move(image)).first;
  }
  return it->second;
}

std::int32_t BitBlt(HDC hDestDC, std::int32_t x, std::int32_t y, std::int32_t nWidth, std::int32_t nHeight,
                    HDC hSrcDC, std::int32_t xSrc, std::int32_t ySrc, std::int32_t dwRop) {
  if (dwRop != SRCCOPY || hDestDC == nullptr || hSrcDC == nullptr) return 0;
  QImage& destination = hDestDC->image;
  const QImage& source = hSrcDC->image;

  // Clip the rectangle to both images, moving source and destination together. The
  // sums are formed in 64 bits, so no argument can overflow them.
  std::int64_t dx = x, dy = y, sx = xSrc, sy = ySrc, w = nWidth, h = nHeight;
  const auto cutLeft = std::max<std::int64_t>({0, -dx, -sx});
  const auto cutTop = std::max<std::int64_t>({0, -dy, -sy});
  dx += cutLeft, sx += cutLeft, w -= cutLeft;
  dy += cutTop, sy += cutTop, h -= cutTop;
  w = std::min<std::int64_t>({w, destination.width() - dx, source.width() - sx});
  h = std::min<std::int64_t>({h, destination.height() - dy, source.height() - sy});
  if (w <= 0 || h <= 0) return 1;

  // The program copies between two pictures, never within one; were the rows of
  // one picture to overlap, a row could be read after it was written, but never
  // outside the image.
  const std::size_t bytes = static_cast<std::size_t>(w) * 4;
  for (std::int64_t row = 0; row < h; ++row) {
    const uchar* from = source.constScanLine(static_cast<int>(sy + row)) + sx * 4;
    uchar* to = destination.scanLine(static_cast<int>(dy + row)) + dx * 4;
    std::memmove(to, from, bytes);
  }
  return 1;
}

}  // namespace platform
