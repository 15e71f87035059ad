// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include <memory>
#include <utility>

#include "backend_objects.h"

namespace platform {

// The page decodes every picture before the program starts (tesselin.js); here
// each is read at its first use.
std::shared_ptr<const Picture> DecodePicture(const char* path) {
  const int width = tesselin_picture_width(path);
  const int height = tesselin_picture_height(path);
  // A width or height of zero or less ends here with null, before any pixel buffer is made.
  if (width <= 0 || height <= 0) return nullptr;
  // The buffer gets its full size first, because the page receives only a bare pointer and no
  // length.
  auto picture = std::make_shared<Picture>(Picture{DeviceContext(width, height, Color{})});
  tesselin_picture_pixels(path, picture->pixels.pixels.data());
  return picture;
}

namespace {

PixelRows<std::uint8_t> rows(DeviceContext& image) {
  // The last value is the row stride in bytes, widened to 64 bits before multiplying: a 10-pixel
  // row takes 40.
  return {image.pixels.data(), image.width, image.height, std::int64_t{image.width} * 4};
}

PixelRows<const std::uint8_t> rows(const DeviceContext& image) {
  return {image.pixels.data(), image.width, image.height, std::int64_t{image.width} * 4};
}

}  // namespace

// Widening each factor first keeps the product out of int arithmetic; 2 by 3 pixels give 24 bytes.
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
  const DeviceContext& from = LoadPicture(picture).pixels;
  CopyRows(rows(*this), 0, 0, from.width, from.height, rows(from), 0, 0);
}

std::int32_t CopyBlock(HDC to, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       HDC from, std::int32_t fromX, std::int32_t fromY) {
  // Without as_const the non-const overload of rows would be chosen and the source passed as
  // writable.
  CopyRows(rows(*to), x, y, width, height, rows(std::as_const(*from)), fromX, fromY);
  return 1;
}

}  // namespace platform
