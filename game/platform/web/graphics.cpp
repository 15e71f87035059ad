// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "backend_objects.h"
#include "platform/runtime.h"

namespace platform {

namespace {

// The page decodes every picture before the program starts (tesselin.js); here
// each is read once, at its first use, and kept for the rest of the program.
const DeviceContext& Picture(const char* path) {
  static std::map<std::string, DeviceContext> pictures;
  auto it = pictures.find(path);
  if (it == pictures.end()) {
    const int width = tesselin_picture_width(path);
    const int height = tesselin_picture_height(path);
    if (width <= 0 || height <= 0)
      RaiseError(ErrorNumber::kInvalidPicture, std::string("Invalid picture ") + path);
    DeviceContext picture(width, height, Color{});
    tesselin_picture_pixels(path, picture.pixels.data());
    it = pictures.emplace(path, std::move(picture)).first;
  }
  return it->second;
}

// One span of a copy along one axis: where it starts in the destination and the
// source, and how long it is once cut to both.
struct Span {
  std::int64_t to;
  std::int64_t from;
  std::int64_t length;
};

// In 64 bits, so that no argument can overflow the sums.
Span clip(std::int64_t to, std::int64_t from, std::int64_t length, std::int64_t toSize,
          std::int64_t fromSize) {
  const std::int64_t before = std::max<std::int64_t>({0, -to, -from});
  to += before;
  from += before;
  length = std::min<std::int64_t>({length - before, toSize - to, fromSize - from});
  return {to, from, length};
}

void copyRows(DeviceContext& to, Span x, Span y, const DeviceContext& from) {
  if (x.length <= 0 || y.length <= 0) return;
  for (std::int64_t row = 0; row < y.length; ++row)
    std::memmove(&to.pixels[static_cast<std::size_t>(((y.to + row) * to.width + x.to) * 4)],
                 &from.pixels[static_cast<std::size_t>(((y.from + row) * from.width + x.from) * 4)],
                 static_cast<std::size_t>(x.length) * 4);
}

}  // namespace

DeviceContext::DeviceContext(int w, int h, Color fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = fill.red;
    pixels[i + 1] = fill.green;
    pixels[i + 2] = fill.blue;
    pixels[i + 3] = 255;
  }
}

void DeviceContext::draw(const char* picture) {
  const DeviceContext& from = Picture(picture);
  copyRows(*this, clip(0, 0, from.width, width, from.width), clip(0, 0, from.height, height, from.height),
           from);
}

std::int32_t BitBlt(HDC hDestDC, std::int32_t x, std::int32_t y, std::int32_t nWidth, std::int32_t nHeight,
                    HDC hSrcDC, std::int32_t xSrc, std::int32_t ySrc, std::int32_t dwRop) {
  if (dwRop != SRCCOPY || hDestDC == nullptr || hSrcDC == nullptr) return 0;
  copyRows(*hDestDC, clip(x, xSrc, nWidth, hDestDC->width, hSrcDC->width),
           clip(y, ySrc, nHeight, hDestDC->height, hSrcDC->height), *hSrcDC);
  return 1;
}

}  // namespace platform
