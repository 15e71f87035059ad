// SPDX-License-Identifier: MIT
// Inside the Win32 backend only: what its handles and windows stand for, the decoded
// pictures, the scale of a window's pixels and text in the system's UTF-16.
#pragma once

#include "windows_api.h"
// after windows_api.h
#include <windowsx.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// A persistent image: a 32-bit top-down DIB section selected into a memory DC, so
// that its hDC is a real device context that gdi32 draws on. Each pixel is one
// 0x00RRGGBB word, rows from the top.
struct PersistentImage {
  // The picture (a resource path, or null) on the background colour.
  PersistentImage(int width, int height, Color background, const char* picture);
  ~PersistentImage();
  PersistentImage(const PersistentImage&) = delete;
  PersistentImage& operator=(const PersistentImage&) = delete;

  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  std::uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
};

// A decoded picture (LoadPicture): 0x00RRGGBB words, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The top-level window of a form. The HWND owns it: it is deleted when the window
// has been destroyed (WM_NCDESTROY).
class FormWindow {
 public:
  FormWindow(Form* form, int clientWidth, int clientHeight)
      : form_(form), clientWidth_(clientWidth), clientHeight_(clientHeight) {}
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  // The form lets go of its window, which is about to be destroyed.
  void detach() { form_ = nullptr; }
  HMENU menuBar();
  // A command id for a menu item, which WM_COMMAND then names; and its end.
  UINT addCommand(MenuItem* item);
  void removeCommand(UINT id) { commands_.erase(id); }
  // A mouse button's press at a point of the client area (win32::buttonDown).
  void pressed(UINT message, WPARAM wParam, LPARAM lParam);
  // A key's WM_KEYDOWN, handed on to the form (keyboard.cpp).
  void keyPressed(WPARAM wParam, LPARAM lParam);

  HWND hwnd = nullptr;
  // The window's DPI: window pixels per 96 of the game's (win32::toWindow).
  int dpi = 96;
  std::unique_ptr<PersistentImage> background;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;

 private:
  void command(UINT id);
  void close();
  void dpiChanged(UINT dpi, const RECT& suggested);

  Form* form_;
  int clientWidth_, clientHeight_;  // game pixels
  HMENU menuBar_ = nullptr;
  std::map<UINT, MenuItem*> commands_;
  UINT nextCommand_ = 1;
};

// A picture surface's child window. The HWND owns it, as a FormWindow.
class Surface {
 public:
  Surface(PictureBox* box, PersistentImage* image, HWND parent, const PictureBoxDesign& design, int dpi);

  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  // Places the window at its position and size in window pixels.
  void layout(int newDpi);
  void detach() {
    box_ = nullptr;
    image_ = nullptr;
  }
  // A mouse button's press on the surface (win32::buttonDown).
  void pressed(UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd = nullptr;

 private:
  void released(LPARAM lParam);

  PictureBox* box_;
  PersistentImage* image_;           // the box's, null with it
  int left_, top_, width_, height_;  // game pixels
  int dpi_;
  bool down_ = false;  // a press that a release over the surface makes a click
};

struct MenuItem::Native {
  FormWindow* window = nullptr;
  HMENU menu = nullptr;  // the menu bar or the submenu that holds the item
  UINT position = 0;     // its place there: items are only ever appended
  UINT id = 0;           // its command id; 0 for an item of the menu bar
  HMENU submenu = nullptr;
  // The submenu that holds the item's own items; made when the first is added.
  HMENU ownSubmenu();
};

namespace win32 {

HINSTANCE instance();
std::wstring widen(const char* utf8);
std::string narrow(const std::wstring& text);

// A function of a system DLL that older Windows versions lack: null there.
template <typename Function>
Function systemFunction(const wchar_t* module, const char* name) {
  HMODULE handle = GetModuleHandleW(module);
  FARPROC address = handle != nullptr ? GetProcAddress(handle, name) : nullptr;
  // Through the generic function pointer type, which converts to any other.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// The DPI of a window, at least 96. A window shows the game at exactly its DPI
// over 96: the system scales the menu bar's font and the frame by that factor too,
// so only the exact factor keeps the menu bar on one line above a client area of
// the game's shape at 125, 150 or 175 %. Whole factors (200, 300 %) make every
// picture pixel a square; between them pictures are drawn nearest-neighbour, never
// smoothed.
int dpiFor(HWND window);

// A game coordinate in window pixels at a DPI, rounded up; and a window
// coordinate in the game's pixels, rounded down (both also left of or above the
// primary screen), so that toGame(toWindow(x)) is x.
int toWindow(int game, int dpi);
int toGame(int window, int dpi);
// Where a press at a window coordinate lies in the game's pixels: at whole factors
// the window pixel's own place (halves at 200 %); between them the game pixel that
// the window pixel shows, so that every bound of the board lies where it is seen.
float pressAt(int window, int dpi);

// The name of the resource that holds the picture of a resource path: the path
// without its leading ":/" and its ".png", upper case, every other character than
// a letter or a digit made "_" (":/art/background.png" is ART_BACKGROUND). The
// build names the resources the same way; each holds the picture as a BMP.
std::wstring resourceName(const char* path);
// The header of a top-down DIB of 32-bit pixels, row 0 first (graphics.cpp).
BITMAPINFO topDownBitmap(int width, int height);

// A window coordinate in the game's pixels, fractional between the game's pixels;
// and a fractional game coordinate at the nearest window pixel (screen.cpp).
float gameAt(int window, int dpi);
int nearestWindow(float game, int dpi);
// Answers WM_PAINT: the image (if any) over the window's client area at the DPI,
// window pixel x showing image pixel toGame(x), never smoothed: at 96 DPI a plain
// copy, at 200 % every image pixel a 2 x 2 square.
void show(HWND window, const PersistentImage* image, int dpi);

// The object that a window of the backend stands for (a FormWindow or a Surface),
// for its window procedure: passed to CreateWindowExW as the creation parameter, it
// is given the window's handle and kept in the window's user data at WM_NCCREATE.
// Null before that, and once WM_NCDESTROY has cleared the user data.
template <typename Window>
Window* windowObject(HWND hwnd, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    created->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// What a form's window and a picture surface both do with a mouse button going
// down: the first press of a gesture goes to the window's `pressed`; the second
// press of a double-click (the classes take double-clicks, so it comes as a
// message of its own) raises nothing, and so, on a surface, its release makes no
// Click either. True when the message was one of these.
template <typename Window>
bool buttonDown(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      window.pressed(message, wParam, lParam);
      return true;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

// Registers a window class that takes presses, with the arrow over it: false if the
// system refuses it.
bool registerPressClass(const wchar_t* name, WNDPROC procedure);

// Mouse buttons and shift keys in the codes that press handlers receive.
std::int16_t buttonCode(UINT message);
std::int16_t shiftCode(WPARAM wParam);

// WM_GETOBJECT for the client area of a window that has something to tell a
// screen reader (accessibility.cpp): true with the result to return; and the end of
// that window, in its WM_NCDESTROY.
bool accessibleObject(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT& result);
void forgetAccessible(HWND hwnd);
// The window in `top` that takes the keyboard focus for it: a surface with a table,
// or null; and what such a surface does when it gets the focus.
HWND focusTarget(HWND top);
void accessibleFocusGained(HWND hwnd);

// The error of a window or bitmap that the system could not make.
inline constexpr ErrorNumber kOutOfMemory = static_cast<ErrorNumber>(7);

}  // namespace win32

}  // namespace platform
