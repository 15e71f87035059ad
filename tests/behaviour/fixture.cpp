// SPDX-License-Identifier: MIT
#include "fixture.h"

#include <iomanip>
#include <sstream>

// Starts the program in the test process before each test, unloads its forms afterwards, and
// supplies pixel checks on what it drew. Paints are watched only once the window has settled, so
// start-up painting stays out of the counts. The embedded pictures are decoded on first use and
// kept for later comparisons.
void GameTest::SetUp() {
  MainModule::Main();
  ASSERT_TRUE(window().Visible());
  // Until the window system has shown the window, nothing of it is painted.
  driver::settle();
  driver::watchPaints(*window().Main_PB);
}

void GameTest::TearDown() {
  // A test that stops early can leave form2 loaded; it goes before form1.
  if (form2().Loaded()) form2().Unload();
  form1().Unload();
  driver::settle();
}

std::string buttonName(const ::testing::TestParamInfo<driver::Button>& info) {
  switch (info.param) {
    case driver::Button::kLeft:
      return "Left";
    case driver::Button::kRight:
      return "Right";
    case driver::Button::kBack:
      return "Back";
    case driver::Button::kForward:
      return "Forward";
    default:
      return "Middle";
  }
}

namespace {

std::string hex(driver::Rgb c) {
  std::ostringstream out;
  // setw holds for one value and is repeated, while hex and setfill stay; 255, 0, 255 gives
  // ff00ff.
  out << std::hex << std::setfill('0') << std::setw(2) << int{c.red} << std::setw(2) << int{c.green}
      << std::setw(2) << int{c.blue};
  return out.str();
}

}  // namespace

::testing::AssertionResult sameRegion(const driver::Image& image, driver::Point at,
                                      const driver::Image& expected, driver::Point from, driver::Size size) {
  for (int dy = 0; dy < size.height; ++dy) {
    for (int dx = 0; dx < size.width; ++dx) {
      const driver::Rgb got = image.at(at.x + dx, at.y + dy);
      const driver::Rgb want = expected.at(from.x + dx, from.y + dy);
      // The first difference ends the comparison, reported by its position in `image`.
      if (!(got == want))
        return ::testing::AssertionFailure() << "pixel (" << at.x + dx << ", " << at.y + dy << ") is "
                                             << hex(got) << ", expected " << hex(want);
    }
  }
  return ::testing::AssertionSuccess();
}

const driver::Image& tilesPicture() {
  static const driver::Image image = driver::picture(":/art/tiles.png");
  return image;
}

const driver::Image& marksPicture() {
  static const driver::Image image = driver::picture(":/art/marks.png");
  return image;
}

const driver::Image& bannerPicture() {
  static const driver::Image image = driver::picture(":/art/banner.png");
  return image;
}
