// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include <QString>
#include <memory>

#include "backend_objects.h"

namespace platform {

// Decodes image files into shared, immutable pictures and copies pixel blocks between the images
// behind two device contexts; a file that Qt cannot decode gives a null pointer.
std::shared_ptr<const Picture> DecodePicture(const char* path) {
  QImage image(QString::fromUtf8(path));
  if (image.isNull()) return nullptr;
  return std::make_shared<const Picture>(Picture{std::move(image)});
}

std::int32_t CopyBlock(HDC to, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       HDC from, std::int32_t fromX, std::int32_t fromY) {
  QImage& destination = to->image;
  const QImage& source = from->image;
  // bits() first detaches the destination from any QImage sharing its pixels, so no other image
  // changes.
  CopyRows({destination.bits(), destination.width(), destination.height(), destination.bytesPerLine()}, x, y,
           width, height, {source.constBits(), source.width(), source.height(), source.bytesPerLine()}, fromX,
           fromY);
  return 1;
}

}  // namespace platform
