// SPDX-License-Identifier: MIT
// What a picture surface does the same on every backend: its image and its surface
// made, asked and let go in their order. Both are the backend's.
#include "picture_box.h"

#include "backend.h"

namespace platform {

PictureBox::PictureBox(const PictureBoxDesign& design, FormWindow& window, PictureBox* parent)
    : image_(NewImage(design)) {
  surface_ = NewSurface(*this, *image_, design, window, parent != nullptr ? parent->surface_ : nullptr);
}

PictureBox::~PictureBox() {
  // The surface belongs to its window, which may go later than this box.
  if (surface_ != nullptr) DetachSurface(*surface_);
}

void PictureBox::ImageDeleter::operator()(PersistentImage* image) const { DeleteImage(image); }

HDC PictureBox::hDC() { return ImageDC(*image_); }

void PictureBox::Refresh() {
  if (surface_ != nullptr) PresentSurface(*surface_);
}

bool PictureBox::Visible() const { return surface_ != nullptr && SurfaceVisible(*surface_); }

void PictureBox::SetVisible(bool visible) {
  if (surface_ != nullptr) ShowSurface(*surface_, visible);
}

void SurfaceGone(PictureBox& box) { box.surface_ = nullptr; }

Surface* SurfaceOf(const PictureBox& box) { return box.surface_; }

}  // namespace platform
