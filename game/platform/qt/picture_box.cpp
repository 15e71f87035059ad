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
  Surface(PictureBox* box, QWidget* parent) : QWidget(parent), box_(box) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  ~Surface() override {
    if (box_ != nullptr) box_->surface_ = nullptr;
  }
  void detach() { box_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (box_ != nullptr) presentImage(this, box_->hDC()->image);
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
  bool pressed_ = false;
};

PictureBox::PictureBox(const PictureBoxDesign& design, FormWindow& window, PictureBox* parent)
    : image_(std::make_unique<PersistentImage>()) {
  QImage& image = image_->dc.image;
  image = QImage(design.width, design.height, QImage::Format_RGB32);
  image.fill(toQColor(design.backColor));
  if (design.picture != nullptr) {
    QPainter painter(&image);
    painter.drawImage(0, 0, Picture(design.picture));
  }
  QWidget* parentWidget = parent != nullptr ? static_cast<QWidget*>(parent->surface_) : clientAreaOf(window);
  surface_ = new Surface(this, parentWidget);
  surface_->setGeometry(design.left, design.top, design.width, design.height);
  surface_->setVisible(design.visible);
}

PictureBox::~PictureBox() {
  // The widget belongs to its window, which may be deleted later than this box.
  if (surface_ != nullptr) surface_->detach();
}

QWidget* BackendAccess::surface(const PictureBox& box) { return box.surface_; }

HDC PictureBox::hDC() { return &image_->dc; }

void PictureBox::Refresh() {
  if (surface_ != nullptr) surface_->repaint();
}

bool PictureBox::Visible() const {
  return surface_ != nullptr && surface_->isVisibleTo(surface_->parentWidget());
}

void PictureBox::SetVisible(bool visible) {
  if (surface_ != nullptr) surface_->setVisible(visible);
}

}  // namespace platform
