// SPDX-License-Identifier: MIT
// Inside the Qt backend only: what its handles and windows stand for, the decoded
// pictures, and the codes of presses.
#pragma once

#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "platform/backend.h"

namespace platform {

struct DeviceContext {
  QImage image;  // always QImage::Format_RGB32: opaque, 4 bytes a pixel
};

// A picture surface's persistent image: what its hDC draws on.
struct PersistentImage {
  DeviceContext dc;
};

// A decoded picture (LoadPicture).
struct Picture {
  QImage image;
};

struct MenuItem::Native {
  QAction* action = nullptr;
  QMainWindow* window = nullptr;
  QMenu* menu = nullptr;
  // The submenu that holds the item's own items; made when the first is added.
  QMenu* submenu();
};

// The window's top-level widget, the client area below its menu bar, and the menu
// bar, made at the first use.
QMainWindow* mainWindowOf(FormWindow& window);
QWidget* clientAreaOf(FormWindow& window);
QMenuBar* menuBarOf(FormWindow& window);
// A picture surface is a widget of its own.
QWidget* widgetOf(Surface& surface);

// Mouse buttons and shift keys in the codes that press handlers receive.
std::int16_t buttonCode(Qt::MouseButton button);
// The widget (a client area or a surface) that took the last mouse press, or
// null once it is gone.
QPointer<QWidget>& lastPressed();
// Whether the first press of a double-click that reaches `widget` went to another
// window (or to one that is gone, as the about window that it closed): then the
// second press is a press of its own, as the system makes it on Windows.
bool firstPressElsewhere(const QWidget* widget);
std::int16_t shiftCode(Qt::KeyboardModifiers modifiers);

// Hands a key press of an enabled window on to its form (keyboard.cpp). False for
// a key the form has no code for, which Qt then handles as it would.
bool deliverKey(Form& form, const QKeyEvent& event);

// Presents the image at the widget's logical size. On a screen with more than one
// device pixel to the logical pixel it is enlarged with nearest-neighbour sampling,
// which keeps every picture pixel a crisp square.
void presentImage(QWidget* widget, const QImage& image);

inline QColor toQColor(Color c) { return QColor(c.red, c.green, c.blue); }

}  // namespace platform
