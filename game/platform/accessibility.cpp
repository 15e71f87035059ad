// SPDX-License-Identifier: MIT
// What a screen reader is told, the same on every backend: nothing for a window that
// is not loaded or a surface that went with its window; the rest is the backend's.
#include "accessibility.h"

#include <utility>

#include "backend.h"

namespace platform {

void SetAccessibleTable(PictureBox& box, AccessibleTable table) {
  if (Surface* surface = SurfaceOf(box)) ShowSurfaceTable(*surface, std::move(table));
}

void SetAccessibleFocus(PictureBox& box, int column, int row) {
  if (Surface* surface = SurfaceOf(box)) FocusSurfaceCell(*surface, column, row);
}

void AccessibleCellsChanged(PictureBox& box) {
  if (Surface* surface = SurfaceOf(box)) RenameSurfaceCells(*surface);
}

void SetAccessibleDescription(Form& form, const char* text) {
  if (FormWindow* window = WindowOf(form)) DescribeFormWindow(*window, text);
}

void Announce(Form& form, const std::string& text) {
  if (FormWindow* window = WindowOf(form)) AnnounceFromFormWindow(*window, text);
}

}  // namespace platform
