// SPDX-License-Identifier: MIT
// On a screen with two device pixels to the logical pixel, every picture pixel is
// shown as a crisp 2 x 2 square, and the game's geometry stays in logical pixels.
#include <QPixmap>

#include "game_fixture.h"

namespace {

class HighDensityTest : public GameTest {};

TEST_F(HighDensityTest, PicturePixelsBecomeSquaresOfDevicePixels) {
  QWidget* board = platform::qt::widgetOf(*window().Main_PB);
  ASSERT_EQ(board->devicePixelRatioF(), 2.0);
  pressCell(3, 7);
  EXPECT_EQ(Engine::getBordState(3, 7), Value::kFirstPlayer);

  EXPECT_EQ(board->geometry(), QRect(10, 22, 175, 174));
  const QImage shown = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(350, 348));
  const QImage& image = boardImage();
  for (int y = 0; y < 348; ++y)
    for (int x = 0; x < 350; ++x) ASSERT_EQ(shown.pixel(x, y), image.pixel(x / 2, y / 2)) << x << ", " << y;
}

TEST_F(HighDensityTest, BannerPixelsBecomeSquaresToo) {
  place({{0, 7, Value::kFirstPlayer}, {1, 7, Value::kFirstPlayer}, {2, 7, Value::kFirstPlayer}});
  pressCell(3, 7);
  ASSERT_TRUE(window().Img_Res->Visible());
  const QImage banner =
      platform::qt::widgetOf(*window().Img_Res)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(banner.size(), QSize(318, 132));
  for (int y = 0; y < 132; ++y)
    for (int x = 0; x < 318; ++x)
      ASSERT_EQ(banner.pixel(x, y), bannerImage().pixel(x / 2, y / 2)) << x << ", " << y;
}

}  // namespace
