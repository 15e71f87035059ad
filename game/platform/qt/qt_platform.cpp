// SPDX-License-Identifier: MIT
// The accessors of qt_platform.h, in a library of their own that only the tests and
// the benchmark link: the program carries none of them.
#include "qt_platform.h"

#include <cstdlib>

#include "backend_objects.h"
#include "platform/backend.h"

namespace platform {

QMainWindow* qt::windowOf(const Form& form) {
  FormWindow* window = WindowOf(form);
  return window != nullptr ? mainWindowOf(*window) : nullptr;
}

QWidget* qt::widgetOf(const PictureBox& box) {
  Surface* surface = SurfaceOf(box);
  return surface != nullptr ? widgetOf(*surface) : nullptr;
}

QAction* qt::actionOf(const MenuItem& item) { return NativeOf(item).action; }

const QImage& qt::imageOf(HDC hDC) { return hDC->image; }

void qt::preferOffscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

}  // namespace platform
