// SPDX-License-Identifier: MIT
#include "window_frame.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWindow>

namespace platform {

namespace {

// Below this the Japanese captions can't be read; a style that needs a smaller font
// gets this one and its extension button.
constexpr int kSmallestCaptionPixels = 9;

}  // namespace

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

FittingMenuBar::FittingMenuBar(QWidget* parent, int width) : QMenuBar(parent), width_(width) {
  // A desktop's global menu would take the bar out of the window, whose layout is
  // fixed around it.
  setNativeMenuBar(false);
}

bool FittingMenuBar::captionsFit() const {
  // One line of captions needs exactly the width of the bar's size hint, in every
  // style: QMenuBar folds a caption when its place ends past the bar's right edge.
  return sizeHint().width() <= width_;
}

void FittingMenuBar::fit() {
  if (fitting_) return;
  fitting_ = true;
  // From the font the theme gives menu bars, never from the last fit's.
  setFont(QFont());
  if (!captionsFit()) {
    QFont font = this->font();
    int pixels = QFontInfo(font).pixelSize();
    while (pixels > kSmallestCaptionPixels && !captionsFit()) {
      font.setPixelSize(--pixels);
      setFont(font);
    }
  }
  fitting_ = false;
  if (fitted) fitted();
}

bool FittingMenuBar::event(QEvent* event) {
  const bool handled = QMenuBar::event(event);
  switch (event->type()) {
    // The theme's font or the style changed while the program runs.
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
      fit();
      break;
    default:
      break;
  }
  return handled;
}

namespace {

// The application's style, whatever the desktop chose, with room to spare in each
// menu item.
class RoomyMenuItems final : public QProxyStyle {
 public:
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem && widget != nullptr)
      result.rwidth() += widget->fontMetrics().horizontalAdvance(QChar(0x3000));
    return result;
  }
};

}  // namespace

FittingMenu::FittingMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {
  // Without a base the proxy follows the application's style and owns none.
  auto* style = new RoomyMenuItems;
  style->setParent(this);
  setStyle(style);
}

TitleBar::TitleBar(QWidget* window) : QWidget(window) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(0, 0, window->width(), kHeight);
}

QRect TitleBar::closeBox() const { return QRect(width() - kHeight + 3, 3, kHeight - 6, kHeight - 6); }

void TitleBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  painter.fillRect(rect(), colours.color(QPalette::Window));
  painter.setPen(colours.color(QPalette::Mid));
  painter.drawLine(0, height() - 1, width() - 1, height() - 1);

  const QColor ink = colours.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
  int textLeft = 6;
  const QIcon icon = window()->windowIcon();
  if (!icon.isNull()) {
    icon.paint(&painter, QRect(5, (kHeight - 16) / 2, 16, 16));
    textLeft = 26;
  }
  QFont font = painter.font();
  font.setPixelSize(12);
  painter.setFont(font);
  painter.setPen(ink);
  const QRect text(textLeft, 0, closeBox().left() - 4 - textLeft, kHeight - 1);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));

  // The close box: a cross.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ink, 1.5));
  const QRectF cross = QRectF(closeBox()).adjusted(5, 5, -5, -5);
  painter.drawLine(cross.topLeft(), cross.bottomRight());
  painter.drawLine(cross.bottomLeft(), cross.topRight());
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  if (closeBox().contains(event->position().toPoint())) {
    closing_ = true;
  } else if (QWindow* handle = window()->windowHandle()) {
    handle->startSystemMove();
  }
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const bool close = closing_ && closeBox().contains(event->position().toPoint());
  closing_ = false;
  // Closing through the system, as a window manager's close box does.
  if (close) window()->close();
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
  // A window of fixed size has nothing to maximise.
  event->accept();
}

void TitleBar::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(event);
}

}  // namespace platform
