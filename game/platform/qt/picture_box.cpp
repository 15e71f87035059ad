// SPDX-License-Identifier: MIT
#include "platform/picture_box.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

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

void presentImage(QWidget* widget, const QImage& image) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(0, 0, image.width(), image.height()), image);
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
    // A surface takes every press itself: a press on the result banner must not fall
    // through to the board beneath it.
    event->accept();
    lastPressed() = this;
    // Only the left, right and middle buttons press; a mouse's side buttons
    // (back, forward) do nothing, on the board as on the banner.
    std::int16_t button = buttonCode(event->button());
    if (button == 0) return;
    pressed_ = true;
    if (box_ == nullptr || !box_->MouseDown) return;
    std::int16_t shift = shiftCode(event->modifiers());
    float x = static_cast<float>(event->position().x());
    float y = static_cast<float>(event->position().y());
    box_->MouseDown(button, shift, x, y);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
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
