// SPDX-License-Identifier: MIT
// The accessors of qt_platform.h, in a library of their own that only the tests and
// the benchmark link: the program carries none of them.
#include "qt_platform.h"

#include <cstdlib>

#include "backend_objects.h"

namespace platform {

QMainWindow* qt::windowOf(const Form& form) { return BackendAccess::window(form); }

QWidget* qt::widgetOf(const PictureBox& box) { return BackendAccess::surface(box); }

QAction* qt::actionOf(const MenuItem& item) { return BackendAccess::action(item); }

const QImage& qt::imageOf(HDC hDC) { return hDC->image; }

void qt::preferOffscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

}  // namespace platform
