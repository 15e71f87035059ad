// SPDX-License-Identifier: MIT
// Keys for the forms: the page's side (keyboard.js) hands on the keys that no menu
// took, in the codes of form.h, to the front window by its id.
#include <emscripten.h>

#include "backend_objects.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void tesselin_on_window_key(int id, int keyCode, int shift) {
  platform::FormWindow* window = platform::windowById(id);
  if (window == nullptr || window->form == nullptr || !window->enabled) return;
  platform::FormKeyDown(*window->form, static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift));
}

}  // extern "C"
