// SPDX-License-Identifier: MIT
#include "platform/picture_box.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "backend_objects.h"

namespace platform {

std::int16_t buttonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return kLeftButton;
    case Qt::RightButton:
      return kRightButton;
    case Qt::MiddleButton:
      return kMiddleButton;
    default:
      return 0;
  }
}

QPointer<QWidget>& lastPressed() {
  static QPointer<QWidget> widget;
  return widget;
}

namespace {
// The widget that a press was handed on to, and the one that handed it on: the
// release of that press goes the same way.
QPointer<QWidget> forwardedFrom;
QPointer<QWidget> forwardedTo;
}  // namespace

bool forwardPress(QWidget* receiver, QMouseEvent* event) {
  forwardedFrom.clear();
  const PressTarget target = painterOfPress(receiver, event->position());
  if (target.widget == receiver) return false;
  QMouseEvent copy(event->type(), target.position, event->globalPosition(), event->button(), event->buttons(),
                   event->modifiers());
  QApplication::sendEvent(target.widget, &copy);
  forwardedFrom = receiver;
  forwardedTo = target.widget;
  return true;
}

bool forwardRelease(QWidget* receiver, QMouseEvent* event) {
  if (forwardedFrom != receiver || forwardedTo.isNull()) return false;
  forwardedFrom.clear();
  const QPointF at = forwardedTo->mapFromGlobal(event->globalPosition());
  QMouseEvent copy(event->type(), at, event->globalPosition(), event->button(), event->buttons(),
                   event->modifiers());
  QApplication::sendEvent(forwardedTo, &copy);
  return true;
}

bool firstPressElsewhere(const QWidget* widget) {
  return lastPressed().isNull() || lastPressed()->window() != widget->window();
}

std::int16_t shiftCode(Qt::KeyboardModifiers modifiers) {
  std::int16_t shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= kShiftMask;
  if (modifiers & Qt::ControlModifier) shift |= kCtrlMask;
  if (modifiers & Qt::AltModifier) shift |= kAltMask;
  return shift;
}

namespace {

// Whether the widget's device pixels are a whole number to the pixel of the game.
bool wholeRatio(const QWidget* widget) {
  const qreal ratio = widget->devicePixelRatioF();
  return ratio == std::floor(ratio);
}

// The image pixel that a device pixel shows, its left (or top) edge at `edge` in
// the widget's own pixels: the one in which that edge lies, as a press on that
// device pixel reports it (pressedPixel). The small tolerance keeps an edge that
// lies on a pixel's bound, which the division can leave a hair short, in it.
int pixelAt(qreal edge, int size) {
  return std::clamp(static_cast<int>(std::floor(edge + 1e-6)), 0, size - 1);
}

// The device pixels that Qt gives a widget to paint between whole ratios: its edges
// rounded to the nearest device pixel's edge, a half up.
int deviceEdge(qreal edge) { return static_cast<int>(std::floor(edge + 0.5)); }

// Between whole ratios: the image scaled by the program itself to the device pixels
// that the widget paints, and shown one device pixel to one. Qt's own scaling
// rounds otherwise at some pixels, so that a press could land on another pixel
// than the one shown.
void presentAtDevicePixels(QPainter& painter, const QImage& image, qreal ratio) {
  const QTransform toDevice = painter.deviceTransform();
  const QPointF corner = toDevice.map(QPointF(0, 0));
  const int left = deviceEdge(corner.x()), top = deviceEdge(corner.y());
  const int right = deviceEdge(corner.x() + image.width() * ratio);
  const int bottom = deviceEdge(corner.y() + image.height() * ratio);
  if (right <= left || bottom <= top) return;
  QImage shown(right - left, bottom - top, QImage::Format_RGB32);
  std::vector<int> columns(static_cast<std::size_t>(shown.width()));
  for (int x = 0; x < shown.width(); ++x)
    columns[std::size_t(x)] = pixelAt((left + x - corner.x()) / ratio, image.width());
  const QImage source = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < shown.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(
        source.constScanLine(pixelAt((top + y - corner.y()) / ratio, image.height())));
    auto* to = reinterpret_cast<QRgb*>(shown.scanLine(y));
    for (int x = 0; x < shown.width(); ++x) to[x] = from[columns[std::size_t(x)]];
  }
  // A world transform under which the image's pixel (0, 0) lands on the device
  // pixel (left, top), whole pixels apart: the device transform is then a plain
  // shift, and the raster engine copies the pixels as they are.
  const QTransform deviceOnly = painter.worldTransform().inverted() * toDevice;
  painter.setWorldTransform(QTransform::fromTranslate(left, top) * deviceOnly.inverted());
  painter.drawImage(QPoint(0, 0), shown);
}

}  // namespace

void presentImage(QWidget* widget, const QImage& image) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (wholeRatio(widget)) {
    painter.drawImage(QRect(0, 0, image.width(), image.height()), image);
  } else {
    presentAtDevicePixels(painter, image, widget->devicePixelRatioF());
  }
}

PressTarget painterOfPress(QWidget* receiver, QPointF position) {
  if (wholeRatio(receiver)) return {receiver, position};
  // Qt finds the widget under a press by the logical point rounded, and paints a
  // widget within its edges rounded to device pixels: at some edges the two differ
  // by a device pixel. The press goes to the widget that paints the pressed device
  // pixel (whose corner Qt hands on), the topmost of the window's painted widgets.
  QWidget* top = receiver->window();
  const qreal ratio = receiver->devicePixelRatioF();
  const QPointF at = QPointF(receiver->mapTo(top, QPoint(0, 0))) * ratio + position * ratio;
  const int x = static_cast<int>(std::floor(at.x() + 1e-6)), y = static_cast<int>(std::floor(at.y() + 1e-6));
  const auto paints = [&](const QWidget* widget) {
    const QPointF corner = QPointF(widget->mapTo(top, QPoint(0, 0))) * ratio;
    return widget->isVisible() && x >= deviceEdge(corner.x()) && y >= deviceEdge(corner.y()) &&
           x < deviceEdge(corner.x() + widget->width() * ratio) &&
           y < deviceEdge(corner.y() + widget->height() * ratio);
  };
  auto* window = qobject_cast<QMainWindow*>(top);
  QWidget* found = window != nullptr ? window->centralWidget() : nullptr;
  if (found == nullptr || !paints(found)) return {receiver, position};
  for (bool deeper = true; deeper;) {
    deeper = false;
    const QObjectList& children = found->children();
    // The topmost first: the last made.
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
      auto* widget = qobject_cast<QWidget*>(children[i]);
      if (widget != nullptr && widget->testAttribute(Qt::WA_OpaquePaintEvent) && paints(widget)) {
        found = widget;
        deeper = true;
        break;
      }
    }
  }
  const QPointF corner = QPointF(found->mapTo(top, QPoint(0, 0))) * ratio;
  return {found, (QPointF(x, y) - corner) / ratio};
}

QPointF pressedPixel(const QWidget* widget, QPointF position) {
  // At whole ratios the press's own place (halves at 200 %); between them the
  // image pixel that the pressed device pixel shows (presentImage), so that every
  // bound of the board lies where it is seen.
  if (wholeRatio(widget)) return position;
  return QPointF(pixelAt(position.x(), widget->width()), pixelAt(position.y(), widget->height()));
}

class Surface final : public QWidget {
 public:
  Surface(PictureBox* box, PersistentImage* image, QWidget* parent)
      : QWidget(parent), box_(box), image_(image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  ~Surface() override {
    if (box_ != nullptr) SurfaceGone(*box_);
  }
  void detach() {
    box_ = nullptr;
    image_ = nullptr;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (image_ != nullptr) presentImage(this, image_->dc.image);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // A surface takes every press itself: a press on the result banner must not
    // fall through to the board beneath it. One on a device pixel that another
    // widget paints, at an edge between whole ratios, is that widget's.
    event->accept();
    if (forwardPress(this, event)) return;
    lastPressed() = this;
    // Only the left, right and middle buttons press; a mouse's side buttons
    // (back, forward) do nothing, on the board as on the banner.
    std::int16_t button = buttonCode(event->button());
    if (button == 0) return;
    pressed_ = true;
    if (box_ == nullptr || !box_->MouseDown) return;
    std::int16_t shift = shiftCode(event->modifiers());
    const QPointF at = pressedPixel(this, event->position());
    auto x = static_cast<float>(at.x());
    auto y = static_cast<float>(at.y());
    box_->MouseDown(button, shift, x, y);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    if (forwardRelease(this, event)) return;
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && box_ != nullptr && box_->Click) box_->Click();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // The second press of a double-click, which Qt would hand on as one more press.
    // Its first press and release have raised MouseDown and Click already, nothing
    // handles double-clicks, so it raises neither again, and its release no Click.
    // A double-click whose first press went to another window (it closed the about
    // window above this surface) is a plain press here, as on Windows.
    if (firstPressElsewhere(this)) {
      mousePressEvent(event);
      return;
    }
    event->accept();
    pressed_ = false;
  }

 private:
  PictureBox* box_;
  PersistentImage* image_;  // the box's, gone with it
  bool pressed_ = false;
};

PersistentImage* NewImage(const PictureBoxDesign& design) {
  auto* persistent = new PersistentImage;
  QImage& image = persistent->dc.image;
  image = QImage(design.width, design.height, QImage::Format_RGB32);
  image.fill(toQColor(design.backColor));
  if (design.picture != nullptr) {
    QPainter painter(&image);
    painter.drawImage(0, 0, LoadPicture(design.picture).image);
  }
  return persistent;
}

QWidget* widgetOf(Surface& surface) { return &surface; }

void DeleteImage(PersistentImage* image) { delete image; }

HDC ImageDC(PersistentImage& image) { return &image.dc; }

Surface* NewSurface(PictureBox& box, PersistentImage& image, const PictureBoxDesign& design,
                    FormWindow& window, Surface* parent) {
  QWidget* parentWidget = parent != nullptr ? widgetOf(*parent) : clientAreaOf(window);
  auto* surface = new Surface(&box, &image, parentWidget);
  surface->setGeometry(design.left, design.top, design.width, design.height);
  surface->setVisible(design.visible);
  return surface;
}

// The widget belongs to its window, which may be deleted later than the box.
void DetachSurface(Surface& surface) { surface.detach(); }

void PresentSurface(Surface& surface) { surface.repaint(); }

bool SurfaceVisible(const Surface& surface) { return surface.isVisibleTo(surface.parentWidget()); }

void ShowSurface(Surface& surface, bool visible) { surface.setVisible(visible); }

}  // namespace platform
