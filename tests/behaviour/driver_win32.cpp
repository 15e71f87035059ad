// SPDX-License-Identifier: MIT
// The behaviour driver on the Win32 backend: window messages as the system sends
// them for the user's input, and the windows, menus and DIB sections read back
// through the Windows API. Runs under Wine on the session's X server.
#include <gtest/gtest.h>

#include "win32_platform.h"
// after win32_platform.h, which brings <windows.h>
#include <windowsx.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "driver.h"
#include "win32_menu_items.h"

namespace driver {

namespace {

std::string narrow(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(length - 1));
  return utf8;
}

// The system sends no mouse or keyboard input to a disabled window, nor to any
// window inside a disabled one.
bool takesInput(HWND window) {
  for (HWND w = window; w != nullptr; w = GetAncestor(w, GA_PARENT)) {
    if (w == GetDesktopWindow()) break;
    if (!IsWindowEnabled(w)) return false;
  }
  return true;
}

struct ButtonMessages {
  UINT down;
  UINT up;
  WPARAM state;
};

ButtonMessages messagesOf(Button button) {
  switch (button) {
    case Button::kLeft:
      return {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON};
    case Button::kRight:
      return {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON};
    case Button::kBack:
      return {WM_XBUTTONDOWN, WM_XBUTTONUP, MAKEWPARAM(MK_XBUTTON1, XBUTTON1)};
    case Button::kForward:
      return {WM_XBUTTONDOWN, WM_XBUTTONUP, MAKEWPARAM(MK_XBUTTON2, XBUTTON2)};
    default:
      return {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON};
  }
}

// A press and release at a point of a window's client area, in window pixels: the
// press goes to the visible child at the point, the release to the window that has
// captured the mouse, else to the one under the point.
void clickWindow(HWND window, POINT at, Button button, bool secondOfDoubleClick = false) {
  HWND target = ChildWindowFromPointEx(window, at, CWP_SKIPINVISIBLE);
  while (target != nullptr && target != window) {
    // Descend to the innermost child: the banner lies in the board surface.
    POINT inner = at;
    MapWindowPoints(window, target, &inner, 1);
    HWND deeper = ChildWindowFromPointEx(target, inner, CWP_SKIPINVISIBLE);
    if (deeper == nullptr || deeper == target) break;
    target = deeper;
  }
  if (target == nullptr) target = window;
  POINT local = at;
  MapWindowPoints(window, target, &local, 1);
  if (!takesInput(target)) return;
  ButtonMessages m = messagesOf(button);
  // The system sends a double-click's second press only to a window whose class
  // asks for double-clicks.
  if (secondOfDoubleClick && button == Button::kLeft &&
      (GetClassLongPtrW(target, GCL_STYLE) & CS_DBLCLKS) != 0)
    m.down = WM_LBUTTONDBLCLK;
  SendMessageW(target, m.down, m.state, MAKELPARAM(local.x, local.y));
  // The press may have closed the window.
  HWND receiver = GetCapture() != nullptr ? GetCapture() : (IsWindow(target) ? target : nullptr);
  if (receiver != nullptr) {
    POINT released = at;
    MapWindowPoints(window, receiver, &released, 1);
    SendMessageW(receiver, m.up, 0, MAKELPARAM(released.x, released.y));
  }
  settle();
}

// What a test watches on a surface: its paints, and a callback for its showing.
struct Watch {
  WNDPROC original = nullptr;
  int paints = 0;
  std::function<void()> shown;
};

std::map<HWND, Watch>& watches() {
  static std::map<HWND, Watch> all;
  return all;
}

LRESULT CALLBACK watchingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = watches().find(hwnd);
  if (it == watches().end()) return DefWindowProcW(hwnd, message, wParam, lParam);
  const WNDPROC original = it->second.original;
  if (message == WM_PAINT) ++it->second.paints;
  if (message == WM_SHOWWINDOW && wParam != FALSE && it->second.shown) {
    auto shown = it->second.shown;
    shown();
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    watches().erase(hwnd);
  }
  return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

Watch& watchOf(const platform::PictureBox& box) {
  HWND hwnd = platform::win32::windowOf(box);
  auto it = watches().find(hwnd);
  if (it == watches().end()) {
    it = watches().emplace(hwnd, Watch{}).first;
    it->second.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&watchingProcedure)));
  }
  return it->second;
}

// A top-down 32-bit DIB section of our own, to copy pixels through gdi32 into:
// it has the orientation that it was made with.
class Snapshot {
 public:
  Snapshot(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<const std::uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~Snapshot() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  void copyFrom(HDC source) {
    BitBlt(dc_, 0, 0, width_, height_, source, 0, 0, static_cast<DWORD>(platform::SRCCOPY));
    GdiFlush();
  }
  std::uint32_t at(int x, int y) const { return bits_[static_cast<std::size_t>(y) * width_ + x]; }

 private:
  int width_, height_;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  const std::uint32_t* bits_ = nullptr;
};

// The size of the DIB section that a persistent image's device context holds.
SIZE dibSizeOf(platform::HDC hdc) {
  DIBSECTION section{};
  HGDIOBJ bitmap = GetCurrentObject(hdc, OBJ_BITMAP);
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof section, &section) != sizeof section ||
      section.dsBm.bmBitsPixel != 32) {
    ADD_FAILURE() << "the device context holds no 32-bit DIB section";
    return {0, 0};
  }
  return {section.dsBm.bmWidth, section.dsBm.bmHeight};
}

Rgb rgbOf(std::uint32_t word) {
  return {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
          static_cast<std::uint8_t>(word)};
}

// The corner and the size each in game pixels: a window whose corner lies between
// two game pixels keeps its size.
Rect scaled(RECT r, int dpi) {
  using platform::win32::toGame;
  return {toGame(r.left, dpi), toGame(r.top, dpi), toGame(r.right - r.left, dpi), toGame(r.bottom - r.top, dpi)};
}

// Whether a window entered the system's menu mode since menuBarActive last asked:
// seen by a hook on the thread's window procedures, as the mode's own loop runs
// inside the system.
bool menuModeSeen = false;

LRESULT CALLBACK watchMenuMode(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->message == WM_ENTERMENULOOP)
    menuModeSeen = true;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void click(const platform::PictureBox& box, float x, float y, Button button) {
  HWND hwnd = platform::win32::windowOf(box);
  const float scale = static_cast<float>(platform::win32::dpiOf(hwnd)) / 96.0f;
  // The first window pixel that shows the game's (x, y).
  const POINT at{static_cast<LONG>(std::ceil(x * scale)), static_cast<LONG>(std::ceil(y * scale))};
  clickWindow(hwnd, at, button);
}

float pressResolution(const platform::PictureBox& box) {
  const int dpi = platform::win32::dpiOf(platform::win32::windowOf(box));
  return dpi % 96 == 0 ? 96.0f / static_cast<float>(dpi) : 1.0f;
}

void click(const platform::Form& form, int x, int y, Button button) {
  HWND hwnd = platform::win32::windowOf(form);
  const int dpi = platform::win32::dpiOf(form);
  clickWindow(hwnd, POINT{platform::win32::toWindow(x, dpi), platform::win32::toWindow(y, dpi)}, button);
}

void doubleClick(const platform::Form& form, int x, int y, const platform::PictureBox& box, float boxX,
                 float boxY) {
  click(form, x, y);
  // The system makes a double-click only of two presses on one window: on another
  // window the second press is a press.
  click(box, boxX, boxY);
}

void quickClicks(const platform::PictureBox& box, Point first, Point second) {
  HWND hwnd = platform::win32::windowOf(box);
  const float scale = static_cast<float>(platform::win32::dpiOf(hwnd)) / 96.0f;
  const auto at = [scale](Point p) {
    return POINT{static_cast<LONG>(std::ceil(static_cast<float>(p.x) * scale)),
                 static_cast<LONG>(std::ceil(static_cast<float>(p.y) * scale))};
  };
  const POINT a = at(first), b = at(second);
  clickWindow(hwnd, a, Button::kLeft);
  // The second press is a double-click's within the system's double-click
  // rectangle, centred on the first.
  const bool together = std::abs(b.x - a.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                        std::abs(b.y - a.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  clickWindow(hwnd, b, Button::kLeft, together);
}

bool menuBarActive(const platform::Form& form) {
  // The menu mode has ended again already (pressKey); whether it began.
  const bool seen = menuModeSeen && GetMenu(platform::win32::windowOf(form)) != nullptr;
  menuModeSeen = false;
  return seen;
}

void choose(const platform::MenuItem& item) {
  HWND hwnd = platform::win32::windowOf(item);
  // A menu of a disabled window doesn't open, so none of its items can be chosen;
  // a chosen item's command is posted to the window.
  if (!takesInput(hwnd)) return;
  PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(platform::win32::commandOf(item), 0), 0);
  settle();
}

bool menuBarOpens(const platform::Form& form) {
  // The system opens the menu of an enabled window's menu bar on a click; a
  // disabled window gets no click.
  HWND hwnd = platform::win32::windowOf(form);
  HMENU bar = GetMenu(hwnd);
  return takesInput(hwnd) && bar != nullptr && GetMenuItemCount(bar) > 0 &&
         (GetMenuState(bar, 0, MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED)) == 0;
}

void pressKey(const platform::Form& form, Key key) {
  HWND hwnd = platform::win32::windowOf(form);
  if (!takesInput(hwnd)) return;
  if (key == Key::kF10) {
    // F10 comes as a system key. Escapes wait in the queue behind it, so that the
    // menu mode it starts (a loop of the system's) ends again.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &watchMenuMode, nullptr, GetCurrentThreadId());
    const auto f10 = static_cast<LPARAM>(1 | (MapVirtualKeyW(VK_F10, MAPVK_VK_TO_VSC) << 16));
    const auto escape = static_cast<LPARAM>(1 | (MapVirtualKeyW(VK_ESCAPE, MAPVK_VK_TO_VSC) << 16));
    PostMessageW(hwnd, WM_SYSKEYDOWN, VK_F10, f10);
    PostMessageW(hwnd, WM_SYSKEYUP, VK_F10, f10 | static_cast<LPARAM>(3u << 30));
    for (int i = 0; i < 2; ++i) {
      PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, escape);
      PostMessageW(hwnd, WM_KEYUP, VK_ESCAPE, escape | static_cast<LPARAM>(3u << 30));
    }
    settle();
    if (hook != nullptr) UnhookWindowsHookEx(hook);
    return;
  }
  const WPARAM vk = digitOf(key) != 0     ? static_cast<WPARAM>('0' + digitOf(key))
                    : key == Key::kEscape ? VK_ESCAPE
                    : key == Key::kReturn ? VK_RETURN
                    : key == Key::kSpace  ? VK_SPACE
                    : key == Key::kLeft   ? VK_LEFT
                    : key == Key::kRight  ? VK_RIGHT
                    : key == Key::kDown   ? VK_DOWN
                                          : 'X';
  const UINT scan = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
  // Posted, as the keyboard's messages are; the loop translates them into WM_CHAR.
  PostMessageW(hwnd, WM_KEYDOWN, vk, static_cast<LPARAM>(1 | (scan << 16)));
  PostMessageW(hwnd, WM_KEYUP, vk, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
  settle();
}

void close(const platform::Form& form) {
  // What the close box sends, whatever state the window is in.
  PostMessageW(platform::win32::windowOf(form), WM_SYSCOMMAND, SC_CLOSE, 0);
  settle();
}

void move(const platform::Form& form, Point corner) {
  const int dpi = platform::win32::dpiOf(form);
  using platform::win32::toWindow;
  SetWindowPos(platform::win32::windowOf(form), nullptr, toWindow(corner.x, dpi), toWindow(corner.y, dpi), 0,
               0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  settle();
}

void settle() {
  MSG message;
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // The end of the program's last window posts WM_QUIT; the tests go on.
      if (message.message == WM_QUIT) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

Rect outerRect(const platform::Form& form) {
  RECT r;
  GetWindowRect(platform::win32::windowOf(form), &r);
  return scaled(r, platform::win32::dpiOf(form));
}

Rect clientRect(const platform::Form& form) {
  HWND hwnd = platform::win32::windowOf(form);
  RECT outer, client;
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  using platform::win32::toGame;
  const int dpi = platform::win32::dpiOf(form);
  return {toGame(origin.x, dpi) - toGame(outer.left, dpi), toGame(origin.y, dpi) - toGame(outer.top, dpi),
          toGame(client.right, dpi), toGame(client.bottom, dpi)};
}

Rect geometry(const platform::PictureBox& box) {
  HWND hwnd = platform::win32::windowOf(box);
  RECT r;
  GetWindowRect(hwnd, &r);
  MapWindowPoints(nullptr, GetAncestor(hwnd, GA_PARENT), reinterpret_cast<POINT*>(&r), 2);
  return scaled(r, platform::win32::dpiOf(hwnd));
}

bool shown(const platform::PictureBox& box) {
  return IsWindowVisible(platform::win32::windowOf(box)) != FALSE;
}

std::string caption(const platform::Form& form) {
  wchar_t text[256] = {};
  GetWindowTextW(platform::win32::windowOf(form), text, 255);
  return narrow(text);
}

Frame frame(const platform::Form& form) {
  HWND hwnd = platform::win32::windowOf(form);
  const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  Frame f;
  f.titleBar = (style & WS_CAPTION) == WS_CAPTION;
  f.closeBox = f.titleBar && (style & WS_SYSMENU) != 0;
  f.minimizeBox = f.titleBar && (style & WS_MINIMIZEBOX) != 0;
  f.maximizeBox = f.titleBar && (style & WS_MAXIMIZEBOX) != 0;
  f.resizable = (style & WS_THICKFRAME) != 0;
  f.icon =
      SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0) != 0 && SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0) != 0;
  return f;
}

bool keptInFrontOf(const platform::Form& form, const platform::Form& owner) {
  return GetWindow(platform::win32::windowOf(form), GW_OWNER) == platform::win32::windowOf(owner);
}

std::vector<std::string> menuTree(const platform::Form& form) {
  std::vector<std::string> lines;
  HMENU bar = GetMenu(platform::win32::windowOf(form));
  if (bar != nullptr)
    visitMenuItems(bar, [&](const Win32MenuItem& item) {
      lines.push_back(std::string(2 * static_cast<std::size_t>(item.depth), ' ') +
                      ((item.type & MFT_SEPARATOR) ? std::string("-") : narrow(item.caption.c_str())));
    });
  return lines;
}

bool checkMarkShown(const platform::MenuItem& item) {
  const platform::win32::MenuPlace place = platform::win32::placeOf(item);
  return (GetMenuState(place.menu, place.position, MF_BYPOSITION) & MF_CHECKED) != 0;
}

Image image(platform::HDC hdc) {
  const SIZE size = dibSizeOf(hdc);
  Image image{size.cx, size.cy, {}};
  if (size.cx == 0) return image;
  Snapshot copy(size.cx, size.cy);
  copy.copyFrom(hdc);
  image.pixels.reserve(static_cast<std::size_t>(size.cx) * size.cy);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) image.pixels.push_back(rgbOf(copy.at(x, y)));
  return image;
}

void fill(platform::HDC hdc, Rect area, Rgb colour) {
  // Behind the platform's back, with gdi32 straight into the bitmap.
  HBRUSH brush = CreateSolidBrush(RGB(colour.red, colour.green, colour.blue));
  const RECT r{area.x, area.y, area.x + area.width, area.y + area.height};
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
  GdiFlush();
}

Image presented(const platform::PictureBox& box) {
  HWND hwnd = platform::win32::windowOf(box);
  RECT client;
  GetClientRect(hwnd, &client);
  // What the window's device context shows.
  Snapshot copy(client.right, client.bottom);
  HDC screen = GetDC(hwnd);
  copy.copyFrom(screen);
  ReleaseDC(hwnd, screen);
  // Each game pixel read in the middle of the window pixels that show it.
  const Rect size = geometry(box);
  Image image{size.width, size.height, {}};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      image.pixels.push_back(rgbOf(copy.at((2 * x + 1) * client.right / (2 * image.width),
                                           (2 * y + 1) * client.bottom / (2 * image.height))));
  return image;
}

Image picture(const char* path) {
  const platform::win32::PictureView view = platform::win32::pictureOf(path);
  Image image{view.width, view.height, {}};
  for (int i = 0; i < view.width * view.height; ++i) image.pixels.push_back(rgbOf(view.pixels[i]));
  return image;
}

void watchPaints(const platform::PictureBox& box) { watchOf(box).paints = 0; }

int paints(const platform::PictureBox& box) { return watchOf(box).paints; }

void onShow(const platform::PictureBox& box, std::function<void()> then) {
  watchOf(box).shown = std::move(then);
}

}  // namespace driver

namespace {

LONG WINAPI onCrash(EXCEPTION_POINTERS* e) {
  std::printf("crashed: exception %08lx at %p\n", e->ExceptionRecord->ExceptionCode,
              e->ExceptionRecord->ExceptionAddress);
  std::fflush(stdout);
  ExitProcess(3);
}

}  // namespace

int main(int argc, char** argv) {
  // A crash ends the run with a report instead of a dialog that nobody answers.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(onCrash);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
