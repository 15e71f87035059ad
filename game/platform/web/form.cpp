// SPDX-License-Identifier: MIT
// Windows as windows of the page: the page draws the frame, the title bar and the
// menu bar (tesselin.js); here live the form's side of them and the ids by which
// the page's events find their way back.
#include "platform/form.h"

#include <emscripten.h>

#include <map>

#include "backend_objects.h"

namespace platform {

namespace {

std::map<int, FormWindow*>& windows() {
  static std::map<int, FormWindow*> all;
  return all;
}
std::map<int, Surface*>& surfaces() {
  static std::map<int, Surface*> all;
  return all;
}
std::map<int, MenuItem*>& menuItems() {
  static std::map<int, MenuItem*> all;
  return all;
}

template <typename T>
T* find(const std::map<int, T*>& all, int id) {
  auto it = all.find(id);
  return it != all.end() ? it->second : nullptr;
}

}  // namespace

FormWindow* windowById(int id) { return find(windows(), id); }
Surface* surfaceById(int id) { return find(surfaces(), id); }
MenuItem* menuItemById(int id) { return find(menuItems(), id); }
void forgetWindow(int id) { windows().erase(id); }
void rememberSurface(Surface* surface) { surfaces()[surface->id] = surface; }
void forgetSurface(int id) { surfaces().erase(id); }
void rememberMenuItem(int id, MenuItem* item) { menuItems()[id] = item; }
void forgetMenuItem(int id) { menuItems().erase(id); }

Surface::~Surface() {
  forgetSurface(id);
  if (box != nullptr) SurfaceGone(*box);
}

FormWindow::~FormWindow() {
  forgetWindow(id);
  tesselin_window_destroy(id);
}

FormWindow* NewFormWindow(Form& form, const WindowDesign& design) {
  // The client area is the picture on the background colour, made once here.
  DeviceContext background(design.clientWidth, design.clientHeight, design.backColor);
  if (design.picture != nullptr) background.draw(design.picture);
  // The title bar shows the smallest size of the icon; the page picks a larger one
  // on a screen with more device pixels.
  const char* icon = design.icons.empty() ? "" : design.icons.front();
  const int id =
      tesselin_window_create(design.caption, design.border == BorderStyle::kFixedSingle ? 1 : 0,
                             design.clientWidth, design.clientHeight, icon, background.pixels.data());
  auto* window = new FormWindow(&form, id);
  windows()[id] = window;
  tesselin_keys_listen();
  return window;
}

// The page keeps the client area at its size below a menu bar of one line.
void FitFormWindow(FormWindow& /*window*/, int /*clientWidth*/, int /*clientHeight*/) {}

void ShowFormWindow(FormWindow& window, FormWindow* /*owner*/) {
  // Every window shown comes in front of those shown before it, its owner included.
  window.shown = true;
  tesselin_window_show(window.id);
}

void DestroyFormWindow(FormWindow& window) {
  // May run inside one of the window's own event handlers: the page's handler
  // touches nothing of the window once the program has returned to it.
  delete &window;
}

// The program's end: the window stays on the page, but no event reaches the form.
void ReleaseFormWindow(FormWindow& window) { window.form = nullptr; }

bool FormWindowVisible(const FormWindow& window) { return window.shown; }

bool FormWindowEnabled(const FormWindow& window) { return window.enabled; }

void EnableFormWindow(FormWindow& window, bool enabled) {
  window.enabled = enabled;
  tesselin_window_enable(window.id, enabled ? 1 : 0);
}

float FormWindowX(const FormWindow& window) { return static_cast<float>(tesselin_window_x(window.id)); }

float FormWindowY(const FormWindow& window) { return static_cast<float>(tesselin_window_y(window.id)); }

void MoveFormWindow(FormWindow& window, float x, float y) {
  tesselin_window_move(window.id, RoundToInt32(x), RoundToInt32(y));
}

}  // namespace platform

// The page's events, by the ids it was given. A disabled window's are dropped here
// as well as on the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE void tesselin_on_window_press(int id, int button, int shift, float x, float y) {
  platform::FormWindow* window = platform::windowById(id);
  if (window == nullptr || window->form == nullptr || !window->enabled) return;
  platform::FormMouseDown(*window->form, static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift),
                          x, y);
}

EMSCRIPTEN_KEEPALIVE void tesselin_on_window_close(int id) {
  platform::FormWindow* window = platform::windowById(id);
  if (window == nullptr || window->form == nullptr || !window->enabled) return;
  window->form->Unload();
}

}  // extern "C"
