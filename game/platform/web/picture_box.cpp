// SPDX-License-Identifier: MIT
#include "platform/picture_box.h"

#include <emscripten.h>

#include "backend_objects.h"

namespace platform {

PictureBox::PictureBox(const PictureBoxDesign& design, FormWindow& window, PictureBox* parent)
    : image_(std::make_unique<PersistentImage>(design.width, design.height, design.backColor)) {
  if (design.picture != nullptr) image_->dc.draw(design.picture);
  const int parentId = parent != nullptr && parent->surface_ != nullptr ? parent->surface_->id : 0;
  const int id = tesselin_surface_create(window.id, parentId, design.left, design.top, design.width,
                                         design.height, design.visible ? 1 : 0);
  // The surface belongs to its window, which may go later than this box.
  window.surfaces.push_back(std::make_unique<Surface>(this, id, design.visible));
  surface_ = window.surfaces.back().get();
  rememberSurface(surface_);
  Refresh();
}

PictureBox::~PictureBox() {
  if (surface_ != nullptr) surface_->box = nullptr;
}

HDC PictureBox::hDC() { return &image_->dc; }

void PictureBox::Refresh() {
  // putImageData changes the canvas before it returns; the browser shows it with
  // its next frame, as nothing of the program runs until then.
  if (surface_ != nullptr)
    tesselin_surface_present(surface_->id, image_->dc.pixels.data(), image_->dc.width, image_->dc.height);
}

bool PictureBox::Visible() const { return surface_ != nullptr && surface_->visible; }

void PictureBox::SetVisible(bool visible) {
  if (surface_ == nullptr) return;
  surface_->visible = visible;
  // A canvas shows what was last put on it: a surface shown again shows its image as
  // it is now, drawn into while it was hidden.
  if (visible) Refresh();
  tesselin_surface_show(surface_->id, visible ? 1 : 0);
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
