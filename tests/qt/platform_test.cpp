// SPDX-License-Identifier: MIT
// The form runtime's block copy and arithmetic, against the rules they implement.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/form.h"
#include "platform/graphics.h"
#include "platform/picture_box.h"
#include "platform/qt/qt_platform.h"
#include "platform/runtime.h"

namespace {

// A window of its own, for surfaces made at will.
class Canvas final : public platform::Form {
 public:
  // Loading in the constructor and unloading in the destructor ties the form's loaded state to the
  // object's scope, so a test can add boxes at once and needs no clean-up of its own.
  Canvas() : Form({.caption = "canvas", .clientWidth = 8, .clientHeight = 8}) { Load(); }
  ~Canvas() override { Unload(); }
  platform::PictureBox& add(const platform::PictureBoxDesign& design) { return *AddPictureBox(design); }
};

// Returns a reference to the box's own image, not a copy, so setPixel through it changes what
// BitBlt reads and writes.
QImage& pixels(platform::PictureBox& box) { return const_cast<QImage&>(platform::qt::imageOf(box.hDC())); }

struct CopyCase {
  const char* name;
  int x, y, width, height, sourceX, sourceY;
};

// A copy between persistent images: pixel (x + i, y + j) of the destination takes
// pixel (sourceX + i, sourceY + j) of the source where both lie inside their images,
// and keeps its own value elsewhere.
TEST(BitBltTest, CopiesExactlyTheRectangleClippedToBothImages) {
  // In "far away", x + width is 100000 + 2147483647, more than 32 bits hold, so clipping can't
  // rest on a plain int sum of the two.
  const CopyCase cases[] = {
      {"inside", 1, 2, 3, 2, 0, 1},
      {"whole source", 0, 0, 4, 3, 0, 0},
      {"off the destination's left and top", -2, -1, 4, 3, 0, 0},
      {"off the destination's right and bottom", 3, 4, 4, 3, 0, 0},
      {"beyond the source", 0, 0, 6, 6, 2, 1},
      {"source corner outside", 1, 1, 3, 3, -1, -2},
      {"nothing", 1, 1, 0, 3, 0, 0},
      {"negative size", 1, 1, -2, -2, 0, 0},
      {"far away", 100000, -100000, 2147483647, 2147483647, 0, 0},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new canvas for each case keeps one copy's result out of the next.
    Canvas canvas;
    platform::PictureBox& source = canvas.add({.width = 4, .height = 3, .visible = false});
    platform::PictureBox& destination = canvas.add({.width = 5, .height = 5, .visible = false});
    // Colours encode the position, and blue tells the images apart (200 here, 7 in the
    // destination), so a shifted or misplaced pixel shows.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) pixels(source).setPixel(x, y, qRgb(10 * x, 10 * y, 200));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) pixels(destination).setPixel(x, y, qRgb(x, y, 7));
    const QImage before = pixels(source).copy();
    QImage expected = pixels(destination).copy();
    // Sixteen steps cover both images from every corner in the table, and keep the huge sizes from
    // looping for billions of rounds.
    for (long j = 0; j < c.height && j < 16; ++j) {
      for (long i = 0; i < c.width && i < 16; ++i) {
        const long dx = c.x + i, dy = c.y + j, sx = c.sourceX + i, sy = c.sourceY + j;
        // For "beyond the source", sx = 2 + i stays below 4 and sy = 1 + j below 3 only for i and
        // j of 0 and 1: four pixels change out of the 36 asked for.
        if (dx >= 0 && dy >= 0 && dx < 5 && dy < 5 && sx >= 0 && sy >= 0 && sx < before.width() &&
            sy < before.height())
          expected.setPixel(static_cast<int>(dx), static_cast<int>(dy),
                            before.pixel(static_cast<int>(sx), static_cast<int>(sy)));
      }
    }

    // Success is nonzero even where clipping leaves nothing to copy.
    EXPECT_NE(platform::BitBlt(destination.hDC(), c.x, c.y, c.width, c.height, source.hDC(), c.sourceX,
                               c.sourceY, platform::SRCCOPY),
              0);
    // Comparing whole images also catches writes outside the clipped rectangle.
    EXPECT_EQ(pixels(destination), expected);
  }
}

TEST(BitBltTest, OtherRasterOperationsCopyNothing) {
  Canvas canvas;
  platform::PictureBox& source =
      canvas.add({.width = 2, .height = 2, .backColor = {1, 2, 3}, .visible = false});
  platform::PictureBox& destination =
      canvas.add({.width = 2, .height = 2, .backColor = {9, 9, 9}, .visible = false});
  EXPECT_EQ(platform::BitBlt(destination.hDC(), 0, 0, 2, 2, source.hDC(), 0, 0, 0x00EE0086), 0);
  EXPECT_EQ(pixels(destination).pixel(1, 1), qRgb(9, 9, 9));
}

// Halves go to the even neighbour.
TEST(ArithmeticTest, RoundsToNearestWithHalvesToEven) {
  // 19.5 and 20.5 both give 20: rounding halves up would make the second 21, and truncation would
  // make the first 19.
  const std::pair<float, std::int32_t> cases[] = {
      {0.5f, 0},  {1.5f, 2},     {2.5f, 2}, {19.5f, 20},   {20.5f, 20},   {-0.5f, 0}, {-1.5f, -2},
      {0.49f, 0}, {159.6f, 160}, {1.0f, 1}, {158.5f, 158}, {157.5f, 158}, {-2.5f, -2}};
  for (auto [value, rounded] : cases) EXPECT_EQ(platform::RoundToInt32(value), rounded) << value;
}

// LowWord keeps the low 16 bits and reads them as signed: 0x00010064 leaves 0x64, which is 100,
// and -1 leaves 0xFFFF, which is -1 again.
TEST(ArithmeticTest, SixteenBitValuesAndLowWords) {
  EXPECT_EQ(platform::ToInt16(32767), 32767);
  EXPECT_EQ(platform::ToInt16(-32768), -32768);
  EXPECT_EQ(platform::LowWord(0x00010064), 100);
  EXPECT_EQ(platform::LowWord(-1), -1);
  EXPECT_EQ(platform::LowWord(0x10000), 0);
}

// An overflow goes to the standard handling: reported, and the program ends.
TEST(ArithmeticDeathTest, OverflowEndsTheProgramWithTheErrorNamed) {
  // This style starts the test binary afresh for each expected exit instead of going on in a
  // forked copy, which is unreliable once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(platform::ToInt16(32768), ::testing::ExitedWithCode(1), "run-time error 6: Overflow");
  EXPECT_EXIT(platform::RoundToInt32(3e9f), ::testing::ExitedWithCode(1), "run-time error 6: Overflow");
  // NaN compares false with any bound, so a check for values outside the range would miss it.
  EXPECT_EXIT(platform::RoundToInt32(std::numeric_limits<float>::quiet_NaN()), ::testing::ExitedWithCode(1),
              "Overflow");
}

}  // namespace
