// SPDX-License-Identifier: MIT
// The about window: where it opens, what it blocks, what closes it.
#include "fixture.h"

using namespace Value;

namespace {

class AboutTest : public GameTest {
 protected:
  static void open() { choose(window().M_H_ver); }
};

TEST_F(AboutTest, OpensFramelessOverTheMainWindowWhereverItStands) {
  for (driver::Point corner : {driver::Point{0, 0}, driver::Point{300, 200}, driver::Point{37, 451}}) {
    driver::move(window(), corner);
    const driver::Rect main = driver::outerRect(window());
    open();
    ASSERT_TRUE(form2().Visible());
    driver::settle();
    EXPECT_EQ(driver::outerRect(form2()), (driver::Rect{main.x + 13, main.y + 72, 171, 150}))
        << corner.x << ", " << corner.y;
    // 200 and 1080 twips, rounded once to the screen's pixel: 13 and 72 pixels at
    // 100 %, 20 and 108 screen pixels at 150 % (win32_test.cpp checks them there).
    EXPECT_NEAR(form2().Left(), window().Left() + 200.0f, 7.5f);
    EXPECT_NEAR(form2().Top(), window().Top() + 1080.0f, 7.5f);
    // Window and client area are the same: no title bar, no border.
    EXPECT_EQ(driver::clientRect(form2()), (driver::Rect{0, 0, 171, 150}));
    const driver::Frame frame = driver::frame(form2());
    EXPECT_FALSE(frame.titleBar);
    EXPECT_FALSE(frame.closeBox);
    EXPECT_FALSE(frame.resizable);
    EXPECT_EQ(driver::caption(form2()), "バージョン情報");
    EXPECT_FALSE(window().Enabled());
    // Kept in front of the main window by the window system.
    EXPECT_TRUE(driver::keptInFrontOf(form2(), window()));
    driver::click(form2(), 80, 70);
    ASSERT_FALSE(form2().Loaded());
  }
}

TEST_F(AboutTest, MainWindowTakesNoInputWhileItIsOpen) {
  pressCell(3, 7);
  const int circles = Engine::stones(kFirstPlayer), crosses = Engine::stones(kSecondPlayer);
  open();

  pressCell(4, 7);
  EXPECT_FALSE(driver::menuBarOpens(window()));
  driver::close(window());

  EXPECT_TRUE(window().Loaded());
  EXPECT_EQ(Engine::stones(kFirstPlayer), circles);
  EXPECT_EQ(Engine::stones(kSecondPlayer), crosses);
  EXPECT_TRUE(form2().Visible());
}

class AboutCloseTest : public AboutTest, public ::testing::WithParamInterface<driver::Button> {};

TEST_P(AboutCloseTest, AnyButtonAnywhereClosesItAndTheGameGoesOn) {
  chooseLevel(2);  // the reply goes on top of (3, 7)
  pressCell(3, 7);
  for (driver::Point at : {driver::Point{0, 0}, driver::Point{170, 149}, driver::Point{85, 100}}) {
    open();
    driver::click(form2(), at.x, at.y, GetParam());
    EXPECT_FALSE(form2().Loaded());
    EXPECT_TRUE(window().Enabled());
  }
  EXPECT_TRUE(driver::menuBarOpens(window()));
  pressCell(4, 7);
  EXPECT_EQ(Engine::getBordState(4, 7), kFirstPlayer);
  EXPECT_EQ(Engine::stones(kSecondPlayer), 2);
}

INSTANTIATE_TEST_SUITE_P(Buttons, AboutCloseTest,
                         ::testing::Values(driver::Button::kLeft, driver::Button::kRight,
                                           driver::Button::kMiddle),
                         buttonName);

// A mouse's side buttons are no press: the about window stays, and on the board
// they place nothing.
class SideButtonTest : public AboutTest, public ::testing::WithParamInterface<driver::Button> {};

TEST_P(SideButtonTest, NeitherClosesTheAboutWindowNorPlays) {
  open();
  driver::click(form2(), 85, 100, GetParam());
  EXPECT_TRUE(form2().Visible());
  EXPECT_FALSE(window().Enabled());
  driver::close(form2());
  press(75, 155, GetParam());
  EXPECT_EQ(Engine::getBordState(3, 7), 0);
  EXPECT_EQ(CurrentPlayer, kFirstPlayer);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SideButtonTest,
                         ::testing::Values(driver::Button::kBack, driver::Button::kForward), buttonName);

// A double-click whose first press closes the about window: its second press
// lands on the board, enabled again, and plays there.
TEST_F(AboutTest, DoubleClickThatClosesItPlaysWithTheSecondPress) {
  const driver::Point onBoard{75, 155};  // column 3, bottom row
  open();
  const driver::Rect about = driver::outerRect(form2());
  const driver::Rect main = driver::outerRect(window());
  const driver::Rect client = driver::clientRect(window());
  const driver::Rect board = driver::geometry(*window().Main_PB);
  const int x = main.x + client.x + board.x + onBoard.x - about.x;
  const int y = main.y + client.y + board.y + onBoard.y - about.y;
  ASSERT_TRUE(x > 0 && x < 171 && y > 0 && y < 150) << "the board's bottom row lies under the about window";
  driver::doubleClick(form2(), x, y, *window().Main_PB, static_cast<float>(onBoard.x),
                      static_cast<float>(onBoard.y));
  EXPECT_FALSE(form2().Loaded());
  EXPECT_EQ(Engine::getBordState(3, 7), kFirstPlayer);
}

// Escape and Enter close it (keyboard_test.cpp); other keys don't.
TEST_F(AboutTest, OtherKeysDoNotCloseIt) {
  open();
  for (driver::Key key : {driver::Key::kSpace, driver::Key::kX}) driver::pressKey(form2(), key);
  EXPECT_TRUE(form2().Visible());
  EXPECT_FALSE(window().Enabled());
}

// However the about window closes, the main window takes input again.
TEST_F(AboutTest, AnyOtherCloseEnablesTheMainWindow) {
  for (int i = 0; i < 3; ++i) {
    open();
    driver::close(form2());
    EXPECT_FALSE(form2().Loaded());
    EXPECT_TRUE(window().Enabled());
  }
  pressCell(3, 7);
  EXPECT_EQ(Engine::getBordState(3, 7), kFirstPlayer);
}

}  // namespace
