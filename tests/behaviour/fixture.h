// SPDX-License-Identifier: MIT
// What the behaviour cases share: the program started in the test process, as its
// own start-up procedure starts it, input and reading through the backend's
// driver, and direct access to the engine instance that the program has loaded,
// for setting up positions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Form1.h"
#include "Form2.h"
#include "MainModule.h"
#include "driver.h"
#include "positions.h"

inline constexpr driver::Rgb kMagenta{255, 0, 255};

class GameTest : public PositionTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static Form1& window() { return form1(); }
  // A press of `button` at (x, y) of the board surface, as the mouse delivers it.
  static void press(float x, float y, driver::Button button = driver::Button::kLeft) {
    driver::click(*window().Main_PB, x, y, button);
  }
  static void pressCell(std::int32_t column, std::int32_t row) {
    press(static_cast<float>(15 + 20 * column), static_cast<float>(15 + 20 * row));
  }
  // Whether the window system can deliver a press at this coordinate of the board.
  static bool deliverable(float coordinate) {
    const float step = driver::pressResolution(*window().Main_PB);
    return step == 0.0f || coordinate / step == static_cast<float>(static_cast<int>(coordinate / step));
  }
  static void choose(const platform::MenuItem* item) { driver::choose(*item); }
  static void chooseMode(int index) { driver::choose(window().M_GM(static_cast<std::int16_t>(index))); }
  static void chooseLevel(int index) { driver::choose(window().M_GS_L(static_cast<std::int16_t>(index))); }

  static driver::Image boardImage() { return driver::image(window().Main_PB->hDC()); }
  static driver::Image bannerImage() { return driver::image(window().Img_Res->hDC()); }
  // Writes a solid colour into the board's persistent image, to see whether the next
  // drawing covers it.
  static void paintIntoBoard(driver::Rect area, driver::Rgb colour) {
    driver::fill(window().Main_PB->hDC(), area, colour);
  }
  // Paint events the board surface has received since SetUp.
  static int boardPaints() { return driver::paints(*window().Main_PB); }
};

// A test name for a mouse button.
std::string buttonName(const ::testing::TestParamInfo<driver::Button>& info);

// The region of `image` at `at`, of `size`, equal pixel for pixel to that of
// `expected` at `from`.
::testing::AssertionResult sameRegion(const driver::Image& image, driver::Point at,
                                      const driver::Image& expected, driver::Point from, driver::Size size);

// The embedded pictures, as the backend decodes them.
const driver::Image& tilesPicture();
const driver::Image& marksPicture();
const driver::Image& bannerPicture();
