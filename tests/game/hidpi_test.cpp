// On a screen with two device pixels to the logical pixel (the build runs this
// suite once more with QT_SCALE_FACTOR=2), every picture pixel is shown as a crisp
// 2 x 2 square, and the game's geometry stays in logical pixels.
#include <QPixmap>

#include "game_fixture.h"

namespace {

class HighDensityTest : public GameTest {};

TEST_F(HighDensityTest, PicturePixelsBecomeSquaresOfDevicePixels) {
  QWidget* board = window().Main_PB->Widget();
  const qreal ratio = board->devicePixelRatioF();
  if (ratio != 2.0) GTEST_SKIP() << "device pixel ratio " << ratio;
  pressCell(3, 7);

  EXPECT_EQ(board->geometry(), QRect(10, 22, 175, 174));
  const QImage shown = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(350, 348));
  const QImage& image = boardImage();
  for (int y = 0; y < 348; ++y)
    for (int x = 0; x < 350; ++x) ASSERT_EQ(shown.pixel(x, y), image.pixel(x / 2, y / 2)) << x << ", " << y;
}

}  // namespace
