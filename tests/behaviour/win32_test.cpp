// SPDX-License-Identifier: MIT
// What only the Win32 backend has to get right: the mouse messages of a picture
// surface (button codes, shift state, double-clicks), the windows' owners, and the
// program's icon.
#include "win32_platform.h"
// after win32_platform.h, which brings <windows.h>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"

using namespace Value;

namespace {

// A window with one surface that records what its handlers receive.
class ProbeForm final : public platform::Form {
 public:
  ProbeForm() : Form({.caption = "probe", .clientWidth = 60, .clientHeight = 40}) {}
  ~ProbeForm() override { Unload(); }
  std::vector<std::string> events;
  HWND surface() const { return platform::win32::windowOf(*box_); }

 private:
  void CreateControls() override {
    box_ = AddPictureBox({.left = 10, .top = 5, .width = 40, .height = 30});
    box_->MouseDown = [this](std::int16_t& button, std::int16_t& shift, float& x, float& y) {
      events.push_back("down " + std::to_string(button) + " " + std::to_string(shift) + " " +
                       std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
    };
    box_->Click = [this] { events.push_back("click"); };
  }
  platform::PictureBox* box_ = nullptr;
};

struct Message {
  UINT message;
  WPARAM state;
  int x;
  int y;
};

struct MouseCase {
  const char* name;
  std::vector<Message> messages;
  bool alt;
  std::vector<std::string> events;
};

TEST(Win32SurfaceTest, MouseMessagesBecomePressesAndClicks) {
  const MouseCase cases[] = {
      {"left press and release",
       {{WM_LBUTTONDOWN, MK_LBUTTON, 3, 4}, {WM_LBUTTONUP, 0, 3, 4}},
       false,
       {"down 1 0 3 4", "click"}},
      {"right, shift and control held",
       {{WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT | MK_CONTROL, 39, 29}, {WM_RBUTTONUP, 0, 39, 29}},
       false,
       {"down 2 3 39 29", "click"}},
      {"middle, alt held",
       {{WM_MBUTTONDOWN, MK_MBUTTON, 0, 0}, {WM_MBUTTONUP, 0, 1, 1}},
       true,
       {"down 4 4 0 0", "click"}},
      // The release outside the surface makes no click.
      {"released elsewhere",
       {{WM_LBUTTONDOWN, MK_LBUTTON, 5, 5}, {WM_LBUTTONUP, 0, 45, 5}},
       false,
       {"down 1 0 5 5"}},
      // The second press of a double-click raises neither a press nor a click.
      {"double-click",
       {{WM_LBUTTONDOWN, MK_LBUTTON, 8, 8},
        {WM_LBUTTONUP, 0, 8, 8},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, 8, 8},
        {WM_LBUTTONUP, 0, 8, 8}},
       false,
       {"down 1 0 8 8", "click"}},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeForm form;
    form.Show();
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_MENU] = c.alt ? 0x80 : 0;
    SetKeyboardState(keys);
    // In window pixels, which are the game's pixels at the window's DPI.
    const int dpi = platform::win32::dpiOf(form.surface());
    using platform::win32::toWindow;
    for (const Message& m : c.messages)
      SendMessageW(form.surface(), m.message, m.state, MAKELPARAM(toWindow(m.x, dpi), toWindow(m.y, dpi)));
    keys[VK_MENU] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(form.events, c.events);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

class Win32WindowTest : public GameTest {};

// After a win a press on the board starts the next game; the second press of a
// double-click there must not go on to place a stone.
TEST_F(Win32WindowTest, DoubleClickOnTheBoardIsOnePress) {
  placeThreeCirclesUnderThreeCrosses();
  pressCell(3, 7);
  ASSERT_EQ(GameState, kFinished);
  HWND board = platform::win32::windowOf(*window().Main_PB);
  const int dpi = platform::win32::dpiOf(board);
  using platform::win32::toWindow;
  const LPARAM at = MAKELPARAM(toWindow(15 + 20 * 5, dpi), toWindow(15 + 20 * 7, dpi));
  SendMessageW(board, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(board, WM_LBUTTONUP, 0, at);
  SendMessageW(board, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageW(board, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(GameState, kInPlay);
  EXPECT_EQ(Engine::stones(kFirstPlayer) + Engine::stones(kSecondPlayer), 0);
}

// Owned windows get no taskbar button: the main window is owned by a window that is
// never shown, the about window by the main window.
TEST_F(Win32WindowTest, NoTaskbarButtonOfItsOwn) {
  HWND main = platform::win32::windowOf(window());
  HWND owner = GetWindow(main, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  EXPECT_FALSE(IsWindowVisible(owner));
  EXPECT_EQ(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  choose(window().M_H_ver);
  HWND about = platform::win32::windowOf(form2());
  EXPECT_EQ(GetWindow(about, GW_OWNER), main);
  EXPECT_EQ(GetWindowLongW(about, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_NE(GetWindowLongW(about, GWL_STYLE) & WS_POPUP, 0);
}

// The about window opens 200 twips right of and 1080 twips below the main window's
// corner wherever that stands, on whatever window pixel: the sum of the exact
// corner and the offset is rounded once, to the nearest window pixel (at 96 DPI 13
// and 72 pixels, at 150 % 20 and 108, at 250 % 33 and 180).
TEST_F(Win32WindowTest, AboutWindowPlacedFromTheExactCorner) {
  HWND main = platform::win32::windowOf(window());
  const int dpi = platform::win32::dpiOf(window());
  const int right = static_cast<int>(std::lround(200.0 * dpi / 1440.0));
  const int down = static_cast<int>(std::lround(1080.0 * dpi / 1440.0));
  for (const POINT corner : {POINT{0, 0}, POINT{301, 157}, POINT{58, 443}, POINT{777, 13}}) {
    SetWindowPos(main, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    driver::settle();
    choose(window().M_H_ver);
    RECT about;
    GetWindowRect(platform::win32::windowOf(form2()), &about);
    EXPECT_EQ(about.left, corner.x + right) << corner.x << ", " << corner.y << " at " << dpi;
    EXPECT_EQ(about.top, corner.y + down) << corner.x << ", " << corner.y << " at " << dpi;
    driver::click(form2(), 80, 70);
    ASSERT_FALSE(form2().Loaded());
  }
}

// The icon's images are PNG files in the resources: the system must make icons of
// the sizes it asks for from them.
TEST_F(Win32WindowTest, IconsOfTheSystemsSizes) {
  HWND main = platform::win32::windowOf(window());
  const struct {
    WPARAM which;
    int size;
  } icons[] = {{ICON_BIG, GetSystemMetrics(SM_CXICON)}, {ICON_SMALL, GetSystemMetrics(SM_CXSMICON)}};
  for (const auto& icon : icons) {
    auto* handle = reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, icon.which, 0));
    ASSERT_NE(handle, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(handle, &info));
    BITMAP colour{};
    ASSERT_NE(info.hbmColor, nullptr);
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, icon.size);
    EXPECT_EQ(colour.bmHeight, icon.size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

// On a screen of 144 or 192 DPI (the later runs of these tests) the windows are
// laid out at 1.5 or 2 times their size, and every window pixel of the board shows
// one pixel of its image, never a blend: at 192 DPI each a crisp 2 x 2 square, and
// at every density window pixel x the image pixel toGame(x), where a press lands.
TEST_F(Win32WindowTest, HighDensityShowsEveryPixelUnsmoothed) {
  HWND main = platform::win32::windowOf(window());
  const int dpi = platform::win32::dpiOf(window());
  if (dpi == 96) GTEST_SKIP() << "a screen of 96 DPI";
  using platform::win32::toWindow;
  RECT client;
  GetClientRect(main, &client);
  EXPECT_EQ(client.right, toWindow(195, dpi));
  EXPECT_EQ(client.bottom, toWindow(312, dpi));
  // The menu bar is one line: the caption and the bar together no taller than
  // the frame's top at 96 DPI scaled to this one, with a line to spare.
  MENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  ASSERT_TRUE(GetMenuBarInfo(main, OBJID_MENU, 0, &bar));
  RECT first{}, last{};
  ASSERT_TRUE(GetMenuItemRect(main, GetMenu(main), 0, &first));
  ASSERT_TRUE(GetMenuItemRect(main, GetMenu(main), 2, &last));
  EXPECT_EQ(first.top, last.top) << "the menu bar wraps";
  EXPECT_LE(last.right, bar.rcBar.right) << "the last caption is cut";
  pressCell(3, 7);
  ASSERT_EQ(Engine::getBordState(3, 7), kFirstPlayer);

  HWND board = platform::win32::windowOf(*window().Main_PB);
  GetClientRect(board, &client);
  ASSERT_EQ(client.right, toWindow(175, dpi));
  ASSERT_EQ(client.bottom, toWindow(174, dpi));
  const driver::Image image = boardImage();
  HDC screen = GetDC(board);
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const COLORREF shown = GetPixel(screen, x, y);
      const driver::Rgb want = image.at(platform::win32::toGame(x, dpi), platform::win32::toGame(y, dpi));
      ASSERT_EQ(shown, RGB(want.red, want.green, want.blue)) << x << ", " << y;
    }
  }
  ReleaseDC(board, screen);
}

// Drawn as pressed: every window column and row of the board, across its edges and
// the cells' borders, is pressed, and the press must land on the image pixel that
// the window pixel shows. The board's image is painted with a colour of its own for
// each pixel, so that the screen names the pixel it shows. Run at every density of
// these tests, among them 120 and 168 DPI (125 and 175 %), where the screen's
// columns are of two widths.
TEST_F(Win32WindowTest, PressLandsOnThePixelShown) {
  platform::PictureBox& box = *window().Main_PB;
  HWND board = platform::win32::windowOf(box);
  const int dpi = platform::win32::dpiOf(board);
  const driver::Image image = boardImage();
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) SetPixelV(box.hDC(), x, y, RGB(x, y, 0x5A));
  box.Refresh();
  std::vector<std::pair<float, float>> presses;
  const platform::MouseHandler game = box.MouseDown;
  box.MouseDown = [&presses](std::int16_t&, std::int16_t&, float& x, float& y) {
    presses.emplace_back(x, y);
  };
  RECT client;
  GetClientRect(board, &client);
  HDC screen = GetDC(board);
  // Along a row through the middle of a cell and down a column likewise, then along
  // the board's top edge and down its left edge.
  const int middle = platform::win32::toWindow(15 + 20 * 3, dpi);
  // A press at window pixel (x, y) reports the picture pixel shown there, whose red
  // and green are its x and y.
  const auto pressLandsOnItsPixel = [&](int x, int y, const std::string& where) {
    const COLORREF shown = GetPixel(screen, x, y);
    presses.clear();
    SendMessageW(board, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(board, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    ASSERT_EQ(presses.size(), 1u) << where;
    EXPECT_EQ(static_cast<int>(presses[0].first), GetRValue(shown)) << where << " at " << dpi;
    EXPECT_EQ(static_cast<int>(presses[0].second), GetGValue(shown)) << where << " at " << dpi;
  };
  for (const int across : {middle, platform::win32::toWindow(5, dpi)}) {
    for (int x = 0; x < client.right; ++x)
      ASSERT_NO_FATAL_FAILURE(pressLandsOnItsPixel(x, across, "window column " + std::to_string(x)));
    for (int y = 0; y < client.bottom; ++y)
      ASSERT_NO_FATAL_FAILURE(pressLandsOnItsPixel(across, y, "window row " + std::to_string(y)));
  }
  ReleaseDC(board, screen);
  box.MouseDown = game;
  // The screen's last column and row show the image's last: none is cut off.
  EXPECT_EQ(platform::win32::toGame(client.right - 1, dpi), image.width - 1);
  EXPECT_EQ(platform::win32::toGame(client.bottom - 1, dpi), image.height - 1);
}

}  // namespace
