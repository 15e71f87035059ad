// SPDX-License-Identifier: MIT
#include "platform/picture_box.h"

#include "backend_objects.h"

namespace platform {

namespace {

constexpr wchar_t kSurfaceClass[] = L"TesselinSurface";

void registerSurfaceClass() {
  static const bool registered = win32::registerPressClass(kSurfaceClass, &Surface::procedure);
  if (!registered) RaiseError(win32::kOutOfMemory, "Cannot register the window classes");
}

}  // namespace

namespace win32 {

bool registerPressClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // Double-clicks are reported as such, so that the second press of one is told
  // apart from a press, and ignored.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance();
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.lpszClassName = name;
  return RegisterClassExW(&windowClass) != 0;
}

std::int16_t buttonCode(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return kLeftButton;
    case WM_RBUTTONDOWN:
      return kRightButton;
    case WM_MBUTTONDOWN:
      return kMiddleButton;
    default:
      return 0;
  }
}

std::int16_t shiftCode(WPARAM wParam) {
  std::int16_t shift = 0;
  if (wParam & MK_SHIFT) shift |= kShiftMask;
  if (wParam & MK_CONTROL) shift |= kCtrlMask;
  // A mouse message doesn't carry the Alt key; the keyboard state at the time of
  // the message does.
  if (GetKeyState(VK_MENU) < 0) shift |= kAltMask;
  return shift;
}

}  // namespace win32

Surface::Surface(PictureBox* box, PersistentImage* image, HWND parent, const PictureBoxDesign& design,
                 int dpi)
    : box_(box),
      image_(image),
      left_(design.left),
      top_(design.top),
      width_(design.width),
      height_(design.height),
      dpi_(dpi) {
  registerSurfaceClass();
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (design.visible ? WS_VISIBLE : 0);
  // Its corner and its size each rounded up: a press at the window pixel that
  // shows a game pixel then lies in that pixel, counted from the surface's corner.
  const int left = win32::toWindow(left_, dpi_), top = win32::toWindow(top_, dpi_);
  HWND created = CreateWindowExW(0, kSurfaceClass, nullptr, style, left, top, win32::toWindow(width_, dpi_),
                                 win32::toWindow(height_, dpi_), parent, nullptr, win32::instance(), this);
  if (created == nullptr) RaiseError(win32::kOutOfMemory, "Cannot create a picture surface");
}

LRESULT CALLBACK Surface::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = win32::windowObject<Surface>(hwnd, message, lParam);
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);

  // As in a form's procedure: after a handler that runs program code, nothing of
  // `self` is touched, as the handler may have destroyed the window.
  if (win32::buttonDown(*self, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the image covers the whole surface
    case WM_PAINT:
      win32::show(hwnd, self->image_, self->dpi_);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      self->released(lParam);
      return 0;
    case WM_CAPTURECHANGED:
      self->down_ = false;
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      // A surface has the focus only for a screen reader's sake: the keys, the
      // menus' among them, are its form's window's.
      return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
    case WM_SETFOCUS:
      win32::accessibleFocusGained(hwnd);
      return 0;
    case WM_GETOBJECT: {
      LRESULT result = 0;
      if (win32::accessibleObject(hwnd, wParam, lParam, result)) return result;
      break;
    }
    case WM_NCDESTROY:
      win32::forgetAccessible(hwnd);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      if (self->box_ != nullptr) SurfaceGone(*self->box_);
      delete self;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Surface::layout(int newDpi) {
  dpi_ = newDpi;
  const int left = win32::toWindow(left_, dpi_), top = win32::toWindow(top_, dpi_);
  SetWindowPos(hwnd, nullptr, left, top, win32::toWindow(width_, dpi_), win32::toWindow(height_, dpi_),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Surface::pressed(UINT message, WPARAM wParam, LPARAM lParam) {
  // The release belongs to this surface wherever it happens.
  SetCapture(hwnd);
  down_ = true;
  if (box_ == nullptr || !box_->MouseDown) return;
  std::int16_t button = win32::buttonCode(message);
  std::int16_t shift = win32::shiftCode(wParam);
  float x = win32::pressAt(GET_X_LPARAM(lParam), dpi_);
  float y = win32::pressAt(GET_Y_LPARAM(lParam), dpi_);
  box_->MouseDown(button, shift, x, y);
}

void Surface::released(LPARAM lParam) {
  RECT client;
  GetClientRect(hwnd, &client);
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const bool click = down_ && PtInRect(&client, at);
  down_ = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (click && box_ != nullptr && box_->Click) box_->Click();
}

PersistentImage* NewImage(const PictureBoxDesign& design) {
  return new PersistentImage(design.width, design.height, design.backColor, design.picture);
}

void DeleteImage(PersistentImage* image) { delete image; }

HDC ImageDC(PersistentImage& image) { return image.dc; }

Surface* NewSurface(PictureBox& box, PersistentImage& image, const PictureBoxDesign& design,
                    FormWindow& window, Surface* parent) {
  return new Surface(&box, &image, parent != nullptr ? parent->hwnd : window.hwnd, design, window.dpi);
}

// The child window belongs to its form's window and goes with it.
void DetachSurface(Surface& surface) { surface.detach(); }

void PresentSurface(Surface& surface) {
  RedrawWindow(surface.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

bool SurfaceVisible(const Surface& surface) {
  return (GetWindowLongW(surface.hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

void ShowSurface(Surface& surface, bool visible) { ShowWindow(surface.hwnd, visible ? SW_SHOWNA : SW_HIDE); }

}  // namespace platform
