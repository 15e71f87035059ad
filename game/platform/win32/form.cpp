// SPDX-License-Identifier: MIT
#include "platform/form.h"

#include <algorithm>
#include <string>

#include "backend_objects.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace platform {

namespace {

// A fixed single border: title bar with the caption and a close box, no maximise
// or minimise box, not resizable. Borderless: a plain popup.
constexpr DWORD kFixedSingleStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kBorderlessStyle = WS_POPUP | WS_CLIPCHILDREN;

// The program's icon group in the resources (the icon of the program file, too).
constexpr WORD kIconResource = 1;

constexpr wchar_t kFormClass[] = L"TesselinForm";
constexpr wchar_t kOwnerClass[] = L"TesselinOwner";

void registerClasses() {
  static const bool registered = [] {
    if (!win32::registerPressClass(kFormClass, &FormWindow::procedure)) return false;
    WNDCLASSEXW owner{};
    owner.cbSize = sizeof owner;
    owner.lpfnWndProc = &DefWindowProcW;
    owner.hInstance = win32::instance();
    owner.lpszClassName = kOwnerClass;
    return RegisterClassExW(&owner) != 0;
  }();
  if (!registered) RaiseError(win32::kOutOfMemory, "Cannot register the window classes");
}

// Every form is owned by one hidden window, which is never shown: an owned window
// gets no taskbar button of its own.
HWND hiddenOwner() {
  static const HWND owner = CreateWindowExW(0, kOwnerClass, L"Tesselin", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                            nullptr, win32::instance(), nullptr);
  return owner;
}

HICON loadIcon(int size) {
  return static_cast<HICON>(LoadImageW(win32::instance(), MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, size,
                                       size, LR_DEFAULTCOLOR));
}

// Every child window of a form is a picture surface's.
BOOL CALLBACK relayoutSurface(HWND child, LPARAM dpi) {
  auto* surface = reinterpret_cast<Surface*>(GetWindowLongPtrW(child, GWLP_USERDATA));
  if (surface != nullptr) surface->layout(static_cast<int>(dpi));
  return TRUE;
}

}  // namespace

// ---- the window procedure ----

LRESULT CALLBACK FormWindow::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = win32::windowObject<FormWindow>(hwnd, message, lParam);
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);

  // The handlers that run program code may unload the form and so destroy this
  // window and `self`: nothing of it is touched after they return.
  if (win32::buttonDown(*self, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the picture covers the whole client area
    case WM_PAINT:
      win32::show(hwnd, self->background.get(), self->dpi);
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == 0 && lParam == 0) {
        self->command(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_KEYDOWN:
      self->keyPressed(wParam, lParam);
      return 0;
    case WM_CLOSE:
      // Closing through the system unloads the form; the form decides, so the
      // window is never destroyed here.
      self->close();
      return 0;
    case WM_DPICHANGED:
      self->dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SETFOCUS:
      // The board, where a screen reader follows the cells, has the keys' focus.
      if (HWND target = win32::focusTarget(hwnd)) {
        SetFocus(target);
        return 0;
      }
      break;
    case WM_GETOBJECT: {
      LRESULT result = 0;
      if (win32::accessibleObject(hwnd, wParam, lParam, result)) return result;
      break;
    }
    case WM_NCDESTROY:
      win32::forgetAccessible(hwnd);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      delete self;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

FormWindow::~FormWindow() {
  if (bigIcon != nullptr) DestroyIcon(bigIcon);
  if (smallIcon != nullptr) DestroyIcon(smallIcon);
}

void FormWindow::pressed(UINT message, WPARAM wParam, LPARAM lParam) {
  if (form_ == nullptr) return;
  FormMouseDown(*form_, win32::buttonCode(message), win32::shiftCode(wParam),
                win32::pressAt(GET_X_LPARAM(lParam), dpi), win32::pressAt(GET_Y_LPARAM(lParam), dpi));
}

void FormWindow::command(UINT id) {
  auto it = commands_.find(id);
  if (it != commands_.end()) MenuItemChosen(*it->second);
}

void FormWindow::close() {
  // A disabled window doesn't close.
  if (form_ != nullptr && IsWindowEnabled(hwnd)) form_->Unload();
}

void FormWindow::dpiChanged(UINT newDpi, const RECT& suggested) {
  // Moved to a screen of another density: the game follows it, as the menu bar does.
  SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const int following = std::max(96, static_cast<int>(newDpi));
  if (following == dpi || form_ == nullptr) return;
  dpi = following;
  EnumChildWindows(hwnd, &relayoutSurface, dpi);
  FitFormWindow(*this, clientWidth_, clientHeight_);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

HMENU FormWindow::menuBar() {
  if (menuBar_ == nullptr) {
    menuBar_ = CreateMenu();
    SetMenu(hwnd, menuBar_);
  }
  return menuBar_;
}

UINT FormWindow::addCommand(MenuItem* item) {
  // WM_COMMAND carries 16 bits of the id.
  if (nextCommand_ > 0xFFFF) RaiseError(win32::kOutOfMemory, "Too many menu items");
  const UINT id = nextCommand_++;
  commands_.emplace(id, item);
  return id;
}

// ---- the form's window ----

FormWindow* NewFormWindow(Form& form, const WindowDesign& design) {
  registerClasses();
  const bool borderless = design.border == BorderStyle::kNone;
  auto* window = new FormWindow(&form, design.clientWidth, design.clientHeight);
  // Placed by the system, like any new top-level window; the about window is
  // placed by the program before it is shown.
  const int at = borderless ? 0 : CW_USEDEFAULT;
  HWND hwnd = CreateWindowExW(0, kFormClass, win32::widen(design.caption).c_str(),
                              borderless ? kBorderlessStyle : kFixedSingleStyle, at, at, design.clientWidth,
                              design.clientHeight, hiddenOwner(), nullptr, win32::instance(), window);
  if (hwnd == nullptr) {
    // Unless the window got as far as WM_NCCREATE, its end didn't delete `window`.
    if (window->hwnd == nullptr) delete window;
    RaiseError(win32::kOutOfMemory, "Cannot create the window " + std::string(design.caption));
  }
  window->dpi = win32::dpiFor(hwnd);
  // The client area is the picture on the background colour, made once here.
  window->background = std::make_unique<PersistentImage>(design.clientWidth, design.clientHeight,
                                                         design.backColor, design.picture);
  if (!design.icons.empty()) {
    // The icons of the form are the program's icon, which the resources hold in
    // several sizes, at the sizes of the system's (already scaled to its DPI).
    window->bigIcon = loadIcon(GetSystemMetrics(SM_CXICON));
    window->smallIcon = loadIcon(GetSystemMetrics(SM_CXSMICON));
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(window->bigIcon));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(window->smallIcon));
  }
  return window;
}

void FitFormWindow(FormWindow& window, int clientWidth, int clientHeight) {
  // The client area keeps exactly its size below the menu bar.
  HWND hwnd = window.hwnd;
  const int width = win32::toWindow(clientWidth, window.dpi);
  const int height = win32::toWindow(clientHeight, window.dpi);
  const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
  RECT outer{0, 0, width, height};
  using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi =
      win32::systemFunction<AdjustForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
  const BOOL menu = GetMenu(hwnd) != nullptr;
  if (adjustForDpi != nullptr) {
    adjustForDpi(&outer, style, menu, exStyle, static_cast<UINT>(window.dpi));
  } else {
    AdjustWindowRectEx(&outer, style, menu, exStyle);
  }
  constexpr UINT kResize = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, kResize);
  // AdjustWindowRectEx reckons with a menu bar of one line; one that wraps takes
  // more, and the window grows by what the client area still lacks.
  for (int attempt = 0; attempt < 4; ++attempt) {
    RECT client;
    GetClientRect(hwnd, &client);
    const int missingWidth = width - client.right;
    const int missingHeight = height - client.bottom;
    if (missingWidth == 0 && missingHeight == 0) break;
    RECT now;
    GetWindowRect(hwnd, &now);
    SetWindowPos(hwnd, nullptr, 0, 0, now.right - now.left + missingWidth,
                 now.bottom - now.top + missingHeight, kResize);
  }
}

void ShowFormWindow(FormWindow& window, FormWindow* owner) {
  // Owned by the owner's window, it stays in front of it (GWLP_HWNDPARENT of a
  // top-level window is its owner).
  if (owner != nullptr)
    SetWindowLongPtrW(window.hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner->hwnd));
  ShowWindow(window.hwnd, SW_SHOW);
  UpdateWindow(window.hwnd);
}

void DestroyFormWindow(FormWindow& window) {
  window.detach();
  // Also from inside one of the window's own handlers (a press on the about window
  // unloads it): the procedure touches nothing of the window after the handler.
  DestroyWindow(window.hwnd);
}

// The program's end: the window goes, as it would with the process.
void ReleaseFormWindow(FormWindow& window) {
  window.detach();
  DestroyWindow(window.hwnd);
}

bool FormWindowVisible(const FormWindow& window) { return IsWindowVisible(window.hwnd) != FALSE; }

bool FormWindowEnabled(const FormWindow& window) { return IsWindowEnabled(window.hwnd) != FALSE; }

void EnableFormWindow(FormWindow& window, bool enabled) {
  // The system then delivers no mouse or keyboard input to the window, its menu
  // bar or its child windows.
  EnableWindow(window.hwnd, enabled ? TRUE : FALSE);
}

float FormWindowX(const FormWindow& window) {
  RECT outer;
  GetWindowRect(window.hwnd, &outer);
  return win32::gameAt(outer.left, window.dpi);
}

float FormWindowY(const FormWindow& window) {
  RECT outer;
  GetWindowRect(window.hwnd, &outer);
  return win32::gameAt(outer.top, window.dpi);
}

void MoveFormWindow(FormWindow& window, float x, float y) {
  // The about window's place, the main window's exact corner and the offset, is
  // rounded here alone, to the nearest window pixel.
  SetWindowPos(window.hwnd, nullptr, win32::nearestWindow(x, window.dpi), win32::nearestWindow(y, window.dpi),
               0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace platform
