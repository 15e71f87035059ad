// SPDX-License-Identifier: MIT
// Keys for the form: WM_KEYDOWN's virtual-key codes are the codes of form.h already.
// F10 and the keys with Alt come as WM_SYSKEYDOWN and stay the menu bar's; while a
// menu is open the system's menu loop takes every key before the window sees it.
#include "backend_objects.h"

namespace platform {

void FormWindow::keyPressed(WPARAM wParam, LPARAM lParam) {
  // Bit 30: the key was down already, a repeat of a held key.
  const bool repeat = (lParam & (LPARAM{1} << 30)) != 0;
  if (form_ == nullptr || repeat || wParam > 0xFF || !IsWindowEnabled(hwnd)) return;
  std::int16_t shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= kShiftMask;
  if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrlMask;
  FormKeyDown(*form_, static_cast<std::int16_t>(wParam), shift);
}

}  // namespace platform
