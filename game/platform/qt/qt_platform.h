// SPDX-License-Identifier: MIT
// The Qt backend's own widgets behind the interface classes, for the tests and the
// benchmark that drive and read the program through Qt, and the backend's reader of
// the loader's cache. The game never includes this header.
#pragma once

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/graphics.h"
#include "platform/menu.h"
#include "platform/picture_box.h"

namespace platform::qt {

// The window's top-level widget; null while the window is not loaded.
QMainWindow* windowOf(const Form& form);
// The widget that shows a picture surface.
QWidget* widgetOf(const PictureBox& box);
// The action behind a menu item: trigger() chooses it.
QAction* actionOf(const MenuItem& item);
// The persistent image behind a device-context handle.
const QImage& imageOf(HDC hDC);

// Before the application is made: Qt's offscreen platform, unless QT_QPA_PLATFORM
// names another. The tests and the benchmark draw and read back with no screen.
void preferOffscreen();

// The paths that a cache of the loader's (as /etc/ld.so.cache) gives for a library's
// file name, in the cache's order, which is the order the loader tries them in. A
// cache that can't be read, or of a format other than glibc's current one, gives
// none.
std::vector<std::string> cachedLibraryPaths(const std::string& cache, const std::string& file);

}  // namespace platform::qt
