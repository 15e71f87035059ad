// SPDX-License-Identifier: MIT
// What only the Win32 backend has to get right: the mouse messages of a picture
// surface (button codes, shift state, double-clicks), the windows' owners, and the
// program's icon.
#include "win32_platform.h"
// after win32_platform.h, which brings <windows.h>
#include <cstdint>
#include <string>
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
// one pixel of its image, never a blend: at 192 DPI each a crisp 2 x 2 square.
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
      // The image pixel under this one, stretched over the surface; between whole
      // factors the system's rounding may give a neighbour.
      const int gx = x * image.width / client.right, gy = y * image.height / client.bottom;
      const int slack = dpi % 96 != 0 ? 1 : 0;
      bool found = false;
      for (int dy = -slack; dy <= slack && !found; ++dy)
        for (int dx = -slack; dx <= slack && !found; ++dx) {
          const int px = gx + dx, py = gy + dy;
          if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
          const driver::Rgb want = image.at(px, py);
          found = shown == RGB(want.red, want.green, want.blue);
        }
      ASSERT_TRUE(found) << x << ", " << y << " shows a colour of no pixel near it";
    }
  }
  ReleaseDC(board, screen);
}

}  // namespace
