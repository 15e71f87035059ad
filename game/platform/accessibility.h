// SPDX-License-Identifier: MIT
// What a screen reader is told of the program, through the platform's accessibility
// API: a picture surface that shows a table of cells, each cell named by the
// program; the cell that has the keyboard's focus; the description of a window
// whose text is pixels of its picture; and announcements of what just happened.
// Texts are UTF-8, in the program's own words.
#pragma once

#include <functional>
#include <string>

#include "form.h"
#include "picture_box.h"

namespace platform {

struct AccessibleTable {
  const char* name = "";  // of the table as a whole
  int columns = 0;
  int rows = 0;
  // Cell (column, row) covers left + column * pitch, top + row * pitch, pitch wide
  // and high, in the surface's pixels.
  int left = 0;
  int top = 0;
  int pitch = 0;
  // Asked whenever a tool reads a cell, so the name is always the current one.
  std::function<std::string(int column, int row)> cellName;
};

// From now on assistive tools see the surface as the table, until the box goes.
void SetAccessibleTable(PictureBox& box, AccessibleTable table);
// The cell that the keyboard has chosen, which tools follow as the focused cell
// while the window is active; (-1, -1) for none.
void SetAccessibleFocus(PictureBox& box, int column, int row);
// The named cells may read differently now: tools are told.
void AccessibleCellsChanged(PictureBox& box);
// The text that the window's picture shows, as its description.
void SetAccessibleDescription(Form& form, const char* text);
// Says `text` to the user through whatever reads the screen, at once and politely
// (after what it is saying now), from the window `form`.
void Announce(Form& form, const std::string& text);

}  // namespace platform
