// SPDX-License-Identifier: MIT
// The behaviour tests' view of a backend: input delivered the way the window system
// delivers it, the windows read back the way the window system shows them, and the
// persistent images read pixel by pixel. Each backend has its driver
// (driver_qt.cpp: Qt's events on the offscreen platform; driver_win32.cpp: window
// messages under Wine), so that every case is written once and runs on both.
//
// Coordinates are the game's pixels throughout: a surface's, a window's client
// area's, or the screen's for the outer corner of a window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/graphics.h"
#include "platform/menu.h"
#include "platform/picture_box.h"

namespace driver {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // rows from the top
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// kBack and kForward: the side buttons of a mouse (X buttons 1 and 2).
enum class Button { kLeft, kRight, kMiddle, kBack, kForward };
enum class Key {
  kEscape,
  kReturn,
  kSpace,
  kX,
  kF10,
  kLeft,
  kRight,
  kDown,
  kDigit1,  // to kDigit8, in order: the digits of the main keyboard
  kDigit2,
  kDigit3,
  kDigit4,
  kDigit5,
  kDigit6,
  kDigit7,
  kDigit8,
};
// The digit key of column `column` (0 to 7): kDigit1 for the first.
inline Key digitKey(int column) { return static_cast<Key>(static_cast<int>(Key::kDigit1) + column); }
// The digit of a digit key, 1 to 8; 0 for any other key.
inline int digitOf(Key key) {
  const int offset = static_cast<int>(key) - static_cast<int>(Key::kDigit1);
  return offset >= 0 && offset < 8 ? offset + 1 : 0;
}

// ---- input ----

// A press and release of `button` at (x, y) of the surface: the child surface in
// front at that point gets them, and nothing arrives while the window is disabled.
void click(const platform::PictureBox& box, float x, float y, Button button = Button::kLeft);
// The step between the positions that a press on the surface can arrive at, in the
// game's pixels: 0 where any fraction can (Qt at whole ratios), 1 where a press
// counts whole pixels (Windows at 96 DPI, and both between whole ratios, where a
// press reports the image pixel it shows), 0.5 where it counts halves (192 DPI).
float pressResolution(const platform::PictureBox& box);
// The same on the client area of a window.
void click(const platform::Form& form, int x, int y, Button button = Button::kLeft);
// A double-click of the left button whose first press and release land on the
// form's client area at (x, y), and whose second press and release, quick enough
// to count as the double-click's, on the box at (boxX, boxY): the pointer stays
// where it is while the first press closes the window above the box.
void doubleClick(const platform::Form& form, int x, int y, const platform::PictureBox& box, float boxX,
                 float boxY);
// Two presses and releases of the left button on the box, at `first` and then at
// `second`, the second within the double-click time: the window system makes it a
// double-click's only where it lands close enough to the first.
void quickClicks(const platform::PictureBox& box, Point first, Point second);
// Whether the menu bar of the window is in menu mode (a caption highlighted, as
// F10 or Alt leaves it); leaves it again.
bool menuBarActive(const platform::Form& form);
// The menu item chosen by the user; nothing happens while its window is disabled.
void choose(const platform::MenuItem& item);
// Whether a click on the first caption of the window's menu bar opens its menu
// (which is closed again at once).
bool menuBarOpens(const platform::Form& form);
// A key pressed and released while the window has the focus.
void pressKey(const platform::Form& form, Key key);
// The system's close command, as the close box gives it.
void close(const platform::Form& form);
// The window moved by the user, its outer corner to `corner` on the screen.
void move(const platform::Form& form, Point corner);
// Lets the window system deliver what it has queued: paints, shows.
void settle();

// ---- what the window system shows ----

// Where the window lies on the screen, its frame included.
Rect outerRect(const platform::Form& form);
// The client area, relative to the outer corner.
Rect clientRect(const platform::Form& form);
// Where the surface lies in its parent's client area.
Rect geometry(const platform::PictureBox& box);
// Whether the surface is on screen: shown, and so are its parents and its window.
bool shown(const platform::PictureBox& box);
std::string caption(const platform::Form& form);

struct Frame {
  bool titleBar = false;
  bool closeBox = false;
  bool minimizeBox = false;
  bool maximizeBox = false;
  bool resizable = false;
  bool icon = false;
  bool taskbarButton = false;
};
Frame frame(const platform::Form& form);
// Whether the window system keeps `form` in front of `owner`.
bool keptInFrontOf(const platform::Form& form, const platform::Form& owner);

// The window's menu tree as the menu shows it: one caption a line, "&" marking the
// access key, "-" for a separator, each submenu indented by two spaces.
std::vector<std::string> menuTree(const platform::Form& form);
// Whether the menu shows the item's check mark.
bool checkMarkShown(const platform::MenuItem& item);

// ---- pictures ----

// The persistent image behind a device-context handle.
Image image(platform::HDC hdc);
// Writes a colour into a persistent image behind the platform's back, to see
// whether the next drawing covers it.
void fill(platform::HDC hdc, Rect area, Rgb colour);
// What the surface presents on screen, one sample per game pixel.
Image presented(const platform::PictureBox& box);
// An embedded picture as the backend has it: ":/art/tiles.png".
Image picture(const char* path);

// Paint events the surface has received since the last watchPaints.
void watchPaints(const platform::PictureBox& box);
int paints(const platform::PictureBox& box);
// Runs `then` as the surface comes on screen, until the surface goes.
void onShow(const platform::PictureBox& box, std::function<void()> then);

}  // namespace driver
