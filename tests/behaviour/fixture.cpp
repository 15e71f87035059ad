// SPDX-License-Identifier: MIT
#include "fixture.h"

#include <iomanip>
#include <sstream>

int Engine::stones(std::int32_t code) {
  int n = 0;
  for (std::int32_t column = 0; column < GRAVCOL_SIZE; ++column)
    for (std::int32_t row = 0; row < GRAVCOL_SIZE; ++row) n += getBordState(column, row) == code;
  return n;
}

std::int32_t fullBoardCode(std::int32_t column, std::int32_t row) {
  return (column / 2 + row) % 2 == 0 ? Value::kFirstPlayer : Value::kSecondPlayer;
}

void GameTest::SetUp() {
  MainModule::Main();
  ASSERT_TRUE(window().Visible());
  // Until the window system has shown the window, nothing of it is painted.
  driver::settle();
  driver::watchPaints(*window().Main_PB);
}

void GameTest::TearDown() {
  if (form2().Loaded()) form2().Unload();
  form1().Unload();
  driver::settle();
}

void GameTest::place(std::initializer_list<Stone> stones) {
  for (const Stone& s : stones)
    ASSERT_EQ(Engine::setStone(s.code, s.column, s.row), 1) << s.column << "," << s.row;
}

void GameTest::fillBoardExcept(std::initializer_list<Stone> gaps) {
  for (std::int32_t column = 0; column < 8; ++column) {
    for (std::int32_t row = 7; row >= 0; --row) {
      bool gap = false;
      for (const Stone& g : gaps) gap = gap || (g.column == column && g.row == row);
      if (gap) break;  // a gap leaves the rest of its column empty too
      if (Engine::getBordState(column, row) == 0) {
        ASSERT_EQ(Engine::setStone(fullBoardCode(column, row), column, row), 1);
      }
    }
  }
}

std::string buttonName(const ::testing::TestParamInfo<driver::Button>& info) {
  switch (info.param) {
    case driver::Button::kLeft:
      return "Left";
    case driver::Button::kRight:
      return "Right";
    default:
      return "Middle";
  }
}

namespace {

std::string hex(driver::Rgb c) {
  std::ostringstream out;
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
