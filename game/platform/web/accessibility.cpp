// SPDX-License-Identifier: MIT
// What a screen reader is told (accessibility.h): the page's side (accessibility.js)
// holds the grid of cells over the canvas, the descriptions and the live region;
// here the names are asked for and only those that changed are handed on.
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

}  // namespace

void ShowSurfaceTable(Surface& surface, AccessibleTable table) {
  const int id = surface.id;
  tesselin_access_table(id, table.name, table.columns, table.rows, table.left, table.top, table.pitch);
  tables()[id] = TableState{std::move(table), {}};
  RenameSurfaceCells(surface);
}

void FocusSurfaceCell(Surface& surface, int column, int row) {
  const int id = surface.id;
  if (tables().count(id) != 0) tesselin_access_focus(id, column, row);
}

void RenameSurfaceCells(Surface& surface) {
  auto it = tables().find(surface.id);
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

void DescribeFormWindow(FormWindow& window, const char* text) {
  tesselin_access_description(window.id, text);
}

void AnnounceFromFormWindow(FormWindow& /*window*/, const std::string& text) {
  tesselin_access_announce(text.c_str());
}

}  // namespace platform
