// SPDX-License-Identifier: MIT
// What a screen reader is told (accessibility.h): the page's side (accessibility.js)
// holds the grid of cells over the canvas, the descriptions and the live region;
// here the names are asked for and only those that changed are handed on.
#include "platform/accessibility.h"

#include <map>
#include <vector>

#include "backend_objects.h"

namespace platform {

namespace {

struct TableState {
  AccessibleTable table;
  std::vector<std::string> names;  // as last handed on, column by column
};

std::map<int, TableState>& tables() {
  static std::map<int, TableState> all;
  return all;
}

int surfaceIdOf(PictureBox& box) {
  Surface* surface = BackendAccess::surface(box);
  return surface != nullptr ? surface->id : 0;
}

}  // namespace

void SetAccessibleTable(PictureBox& box, AccessibleTable table) {
  const int id = surfaceIdOf(box);
  if (id == 0) return;
  tesselin_access_table(id, table.name, table.columns, table.rows, table.left, table.top, table.pitch);
  tables()[id] = TableState{std::move(table), {}};
  AccessibleCellsChanged(box);
}

void SetAccessibleFocus(PictureBox& box, int column, int row) {
  const int id = surfaceIdOf(box);
  if (id != 0 && tables().count(id) != 0) tesselin_access_focus(id, column, row);
}

void AccessibleCellsChanged(PictureBox& box) {
  auto it = tables().find(surfaceIdOf(box));
  if (it == tables().end() || !it->second.table.cellName) return;
  TableState& state = it->second;
  const int rows = state.table.rows;
  state.names.resize(static_cast<std::size_t>(state.table.columns) * rows);
  for (int c = 0; c < state.table.columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      std::string now = state.table.cellName(c, r);
      std::string& told = state.names[static_cast<std::size_t>(c) * rows + r];
      if (now == told) continue;
      told = std::move(now);
      tesselin_access_cell(it->first, c, r, told.c_str());
    }
  }
}

void SetAccessibleDescription(Form& form, const char* text) {
  if (FormWindow* window = BackendAccess::window(form)) tesselin_access_description(window->id, text);
}

void Announce(Form& /*form*/, const std::string& text) { tesselin_access_announce(text.c_str()); }

}  // namespace platform
