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

class QMouseEvent;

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

// Presents the image at the widget's logical size. On a screen with a whole number
// of device pixels to the logical pixel Qt enlarges it nearest-neighbour, every
// picture pixel a crisp square; between whole ratios the program scales it itself
// to the device pixels, each showing the image pixel a press there lands on.
void presentImage(QWidget* widget, const QImage& image);
// Where a press at `position` of a widget that presentImage paints lies in the
// image's pixels.
QPointF pressedPixel(const QWidget* widget, QPointF position);
// Between whole ratios: the widget that paints the device pixel of a press at
// `position` of `receiver`, and the press's place in it.
struct PressTarget {
  QWidget* widget;
  QPointF position;
};
PressTarget painterOfPress(QWidget* receiver, QPointF position);
// A press (and its release) handed on to the widget that paints its device pixel,
// where that is not the receiver: true if it was handed on.
bool forwardPress(QWidget* receiver, QMouseEvent* event);
bool forwardRelease(QWidget* receiver, QMouseEvent* event);

inline QColor toQColor(Color c) { return QColor(c.red, c.green, c.blue); }

}  // namespace platform
