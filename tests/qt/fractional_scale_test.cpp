// SPDX-License-Identifier: MIT
// Drawn as pressed between whole pixel ratios: every device column and row of the
// board, across its edges and the cells' borders, is pressed where a pointer would
// press it, and the press must land on the image pixel that the device pixel shows.
// The board's image is painted with a colour of its own for each pixel, so that the
// window's device pixels name the pixel they show.
#include <QMouseEvent>
#include <QPixmap>
#include <cmath>
#include <utility>
#include <vector>

#include "game_fixture.h"

namespace {

class FractionalScaleTest : public GameTest {};

TEST_F(FractionalScaleTest, PressLandsOnThePixelShown) {
  QWidget* board = platform::qt::widgetOf(*window().Main_PB);
  const qreal ratio = board->devicePixelRatioF();
  ASSERT_NE(ratio, std::floor(ratio)) << "a whole ratio";
  QImage& image = const_cast<QImage&>(boardImage());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x, y, 0x5A));
  window().Main_PB->Refresh();

  // The whole window as it stands in its device pixels, the board among them.
  QWidget* top = board->window();
  const QImage shown = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPointF corner = QPointF(board->mapTo(top, QPoint(0, 0))) * ratio;
  std::vector<std::pair<float, float>> presses;
  const platform::MouseHandler game = window().Main_PB->MouseDown;
  window().Main_PB->MouseDown = [&presses](std::int16_t&, std::int16_t&, float& x, float& y) {
    presses.emplace_back(x, y);
  };
  // A pointer on device pixel (dx, dy) of the window, as Qt delivers it: the
  // pixel's corner in logical pixels, to the widget under that point rounded.
  const auto pressAt = [&](int dx, int dy) {
    const QPointF logical(dx / ratio, dy / ratio);
    QWidget* under = top->childAt(logical.toPoint());
    ASSERT_NE(under, nullptr);
    const QPointF local = logical - QPointF(under->mapTo(top, QPoint(0, 0)));
    const QPointF global = QPointF(top->mapToGlobal(QPoint(0, 0))) + logical;
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    presses.clear();
    QApplication::sendEvent(under, &press);
    QApplication::sendEvent(under, &release);
  };
  // The device pixels the board paints: its edges rounded, a half up. Beside them a
  // pixel shows what lies beneath, and a press there is no press on the board.
  const auto edge = [](qreal at) { return static_cast<int>(std::floor(at + 0.5)); };
  const int left = edge(corner.x()), top0 = edge(corner.y());
  const int right = edge(corner.x() + board->width() * ratio);
  const int bottom = edge(corner.y() + board->height() * ratio);
  for (const QPoint beside : {QPoint(left - 1, top0 + 10), QPoint(right, top0 + 10),
                              QPoint(left + 10, top0 - 1), QPoint(left + 10, bottom)}) {
    pressAt(beside.x(), beside.y());
    EXPECT_TRUE(presses.empty()) << "beside the board at " << beside.x() << ", " << beside.y() << ", at "
                                 << ratio;
  }
  // Along a row through the middle of a cell and along the board's top edge, then
  // down a column likewise.
  for (const int across :
       {top0 + static_cast<int>((15 + 20 * 3) * ratio), top0 + static_cast<int>(5 * ratio)}) {
    for (int dx = left; dx < right; ++dx) {
      pressAt(dx, across);
      ASSERT_EQ(presses.size(), 1u);
      const QRgb colour = shown.pixel(dx, across);
      EXPECT_EQ(static_cast<int>(presses[0].first), qRed(colour))
          << "device column " << dx << " at " << ratio;
      EXPECT_EQ(static_cast<int>(presses[0].second), qGreen(colour))
          << "device column " << dx << " at " << ratio;
    }
  }
  for (const int down :
       {left + static_cast<int>((15 + 20 * 3) * ratio), left + static_cast<int>(5 * ratio)}) {
    for (int dy = top0; dy < bottom; ++dy) {
      pressAt(down, dy);
      ASSERT_EQ(presses.size(), 1u);
      const QRgb colour = shown.pixel(down, dy);
      EXPECT_EQ(static_cast<int>(presses[0].first), qRed(colour)) << "device row " << dy << " at " << ratio;
      EXPECT_EQ(static_cast<int>(presses[0].second), qGreen(colour))
          << "device row " << dy << " at " << ratio;
    }
  }
  window().Main_PB->MouseDown = game;
}

}  // namespace
