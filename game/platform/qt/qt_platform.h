// SPDX-License-Identifier: MIT
// The Qt backend's own widgets behind the interface classes, for the tests and the
// benchmark that drive and read the program through Qt. The game never includes
// this header.
#pragma once

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QWidget>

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

}  // namespace platform::qt
