// Inside the platform only: what a device-context handle stands for, and the decoded
// pictures.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>

#include "graphics.h"

namespace platform {

struct DeviceContext {
  QImage image;  // always QImage::Format_RGB32: opaque, 4 bytes a pixel
};

// The picture stored under a resource path, decoded at its first use and kept for
// the rest of the program, so that a window loaded again decodes nothing. A picture
// that can't be read raises the runtime's error.
const QImage& Picture(const char* path);

// Mouse buttons and shift keys in the codes that press handlers receive.
std::int16_t buttonCode(Qt::MouseButton button);
std::int16_t shiftCode(Qt::KeyboardModifiers modifiers);

// Presents the image at the widget's logical size. On a screen with more than one
// device pixel to the logical pixel it is enlarged with nearest-neighbour sampling,
// which keeps every picture pixel a crisp square.
void presentImage(QWidget* widget, const QImage& image);

inline QColor toQColor(Color c) { return QColor(c.red, c.green, c.blue); }

}  // namespace platform
