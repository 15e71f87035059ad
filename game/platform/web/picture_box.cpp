// SPDX-License-Identifier: MIT
#include "platform/picture_box.h"

#include <emscripten.h>

#include "backend_objects.h"

namespace platform {

PersistentImage* NewImage(const PictureBoxDesign& design) {
  auto* image = new PersistentImage(design.width, design.height, design.backColor);
  if (design.picture != nullptr) image->dc.draw(design.picture);
  return image;
}

void DeleteImage(PersistentImage* image) { delete image; }

HDC ImageDC(PersistentImage& image) { return &image.dc; }

Surface* NewSurface(PictureBox& box, PersistentImage& image, const PictureBoxDesign& design,
                    FormWindow& window, Surface* parent) {
  const int id = tesselin_surface_create(window.id, parent != nullptr ? parent->id : 0, design.left,
                                         design.top, design.width, design.height, design.visible ? 1 : 0);
  // The surface belongs to its window, which may go later than the box.
  window.surfaces.push_back(std::make_unique<Surface>(&box, &image, id, design.visible));
  Surface* surface = window.surfaces.back().get();
  rememberSurface(surface);
  surface->present();
  return surface;
}

void DetachSurface(Surface& surface) {
  surface.box = nullptr;
  surface.image = nullptr;
}

void Surface::present() const {
  // putImageData changes the canvas before it returns; the browser shows it with
  // its next frame, as nothing of the program runs until then.
  if (image != nullptr)
    tesselin_surface_present(id, image->dc.pixels.data(), image->dc.width, image->dc.height);
}

void PresentSurface(Surface& surface) { surface.present(); }

bool SurfaceVisible(const Surface& surface) { return surface.visible; }

void ShowSurface(Surface& surface, bool visible) {
  surface.visible = visible;
  // A canvas shows what was last put on it: a surface shown again shows its image as
  // it is now, drawn into while it was hidden.
  if (visible) surface.present();
  tesselin_surface_show(surface.id, visible ? 1 : 0);
}

}  // namespace platform

extern "C" {

// A press of a button over a surface, in the surface's pixels; the page has already
// dropped the second press of a double-click and the press that closed a menu.
EMSCRIPTEN_KEEPALIVE void tesselin_on_surface_press(int id, int button, int shift, float x, float y) {
  platform::Surface* surface = platform::surfaceById(id);
  if (surface == nullptr || surface->box == nullptr || !surface->box->MouseDown) return;
  std::int16_t Button = static_cast<std::int16_t>(button);
  std::int16_t Shift = static_cast<std::int16_t>(shift);
  surface->box->MouseDown(Button, Shift, x, y);
}

// A press and a release over the same surface.
EMSCRIPTEN_KEEPALIVE void tesselin_on_surface_click(int id) {
  platform::Surface* surface = platform::surfaceById(id);
  if (surface == nullptr || surface->box == nullptr || !surface->box->Click) return;
  surface->box->Click();
}

}  // extern "C"
