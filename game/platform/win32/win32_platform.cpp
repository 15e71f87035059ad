// SPDX-License-Identifier: MIT
#include "win32_platform.h"

#include "backend_objects.h"

namespace platform::win32 {

// Looks up the backend object behind a form, surface, menu item or picture and hands out its
// handles and numbers, with null or 96 DPI where a form has no window.
HWND windowOf(const Form& form) {
  const FormWindow* window = WindowOf(form);
  return window != nullptr ? window->hwnd : nullptr;
}

HWND windowOf(const PictureBox& box) {
  const Surface* surface = SurfaceOf(box);
  return surface != nullptr ? surface->hwnd : nullptr;
}

MenuPlace placeOf(const MenuItem& item) {
  const auto& native = NativeOf(item);
  return {native.menu, native.position};
}

UINT commandOf(const MenuItem& item) { return NativeOf(item).id; }

HWND windowOf(const MenuItem& item) { return NativeOf(item).window->hwnd; }

int dpiOf(HWND window) {
  // The cast is unchecked: climbing to the root turns a surface's handle into its form's, whose
  // user data must be a FormWindow or null.
  auto* form =
      reinterpret_cast<const FormWindow*>(GetWindowLongPtrW(GetAncestor(window, GA_ROOT), GWLP_USERDATA));
  return form != nullptr ? form->dpi : 96;
}

PictureView pictureOf(const char* path) {
  const Picture& decoded = LoadPicture(path);
  // The pixels stay the decoded picture's, so the view is good only while that lives.
  return {decoded.width, decoded.height, decoded.pixels.data()};
}

int dpiOf(const Form& form) {
  const FormWindow* window = WindowOf(form);
  return window != nullptr ? window->dpi : 96;
}

}  // namespace platform::win32
