#include "win32_platform.h"

#include "graphics_p.h"

namespace platform::win32 {

HWND windowOf(const Form& form) {
  const FormWindow* window = BackendAccess::window(form);
  return window != nullptr ? window->hwnd : nullptr;
}

HWND windowOf(const PictureBox& box) {
  const Surface* surface = BackendAccess::surface(box);
  return surface != nullptr ? surface->hwnd : nullptr;
}

MenuPlace placeOf(const MenuItem& item) {
  const auto& native = BackendAccess::native(item);
  return {native.menu, native.position};
}

UINT commandOf(const MenuItem& item) { return BackendAccess::native(item).id; }

int scaleOf(const Form& form) {
  const FormWindow* window = BackendAccess::window(form);
  return window != nullptr ? window->scale : 1;
}

}  // namespace platform::win32
