// SPDX-License-Identifier: MIT
// What a screen reader finds on the page (accessibility.h), linked in with
// --js-library beside tesselin.js: over a surface's canvas a role="grid" of cells
// with aria-labels, one cell focusable at a time (the focused one); a window's
// description as a hidden paragraph it is described by; and one aria-live region
// for the announcements. Nothing of it is drawn or takes a mouse press: the cells
// are transparent and let presses through to the canvas below.
mergeInto(LibraryManager.library, {
  $TesselinAccess__deps: ['$Tesselin'],
  $TesselinAccess: {
    grids: {},      // by surface id: {element, cells: [column][row], focus: [column, row]}
    pending: [],    // said during the event being handled
    region: null,

    // Hidden from the eye, not from a screen reader.
    hide: function(element) {
      element.style.cssText = 'position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;' +
                              'overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap';
    },

    liveRegion: function() {
      if (!TesselinAccess.region || !TesselinAccess.region.isConnected) {
        var region = document.createElement('div');
        region.id = 'announcements';
        region.setAttribute('role', 'status');
        region.setAttribute('aria-live', 'polite');
        TesselinAccess.hide(region);
        document.body.appendChild(region);
        TesselinAccess.region = region;
      }
      return TesselinAccess.region;
    },
  },

  tesselin_access_table__deps: ['$TesselinAccess'],
  tesselin_access_table: function(surface, name, columns, rows, left, top, pitch) {
    var holder = Tesselin.surfaces[surface];
    if (!holder) return;
    var grid = document.createElement('div');
    grid.className = 'access-grid';
    grid.setAttribute('role', 'grid');
    grid.setAttribute('aria-label', UTF8ToString(name));
    grid.setAttribute('aria-rowcount', rows);
    grid.setAttribute('aria-colcount', columns);
    // Over the canvas, in the game's pixels, as the surfaces are placed.
    grid.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none';
    var cells = [];
    for (var c = 0; c < columns; ++c) cells.push([]);
    for (var r = 0; r < rows; ++r) {
      var row = document.createElement('div');
      row.setAttribute('role', 'row');
      row.setAttribute('aria-rowindex', r + 1);
      for (var c = 0; c < columns; ++c) {
        var cell = document.createElement('div');
        cell.setAttribute('role', 'gridcell');
        cell.setAttribute('aria-colindex', c + 1);
        cell.tabIndex = -1;
        cell.style.cssText = 'position:absolute;outline:none;' +
            'left:calc(' + (left + c * pitch) + ' * var(--u) * 1px);top:calc(' + (top + r * pitch) + ' * var(--u) * 1px);' +
            'width:calc(' + pitch + ' * var(--u) * 1px);height:calc(' + pitch + ' * var(--u) * 1px)';
        row.appendChild(cell);
        cells[c].push(cell);
      }
      grid.appendChild(row);
    }
    holder.element.appendChild(grid);
    TesselinAccess.grids[surface] = {element: grid, cells: cells, focus: null};
  },

  tesselin_access_cell__deps: ['$TesselinAccess'],
  tesselin_access_cell: function(surface, column, row, name) {
    var grid = TesselinAccess.grids[surface];
    if (grid && grid.cells[column] && grid.cells[column][row])
      grid.cells[column][row].setAttribute('aria-label', UTF8ToString(name));
  },

  // One cell takes the focus by Tab (the others by the program's keys): the focused
  // one. If the focus is in the grid already, it follows.
  tesselin_access_focus__deps: ['$TesselinAccess'],
  tesselin_access_focus: function(surface, column, row) {
    var grid = TesselinAccess.grids[surface];
    if (!grid) return;
    var next = grid.cells[column] && grid.cells[column][row];
    var had = grid.element.contains(document.activeElement);
    if (grid.focus) grid.focus.tabIndex = -1;
    grid.focus = next || null;
    if (!next) return;
    next.tabIndex = 0;
    if (had) next.focus({preventScroll: true});
  },

  tesselin_access_description__deps: ['$TesselinAccess'],
  tesselin_access_description: function(window, text) {
    var win = Tesselin.windows[window];
    if (!win) return;
    var paragraph = document.createElement('p');
    paragraph.id = 'description-' + window;
    paragraph.textContent = UTF8ToString(text);
    TesselinAccess.hide(paragraph);
    win.element.appendChild(paragraph);
    win.element.setAttribute('aria-describedby', paragraph.id);
  },

  // What one event of the program brings is said together, once the program has
  // handled it: the person's stone and the computer's answer, in order.
  tesselin_access_announce__deps: ['$TesselinAccess'],
  tesselin_access_announce: function(text) {
    if (TesselinAccess.pending.length === 0) {
      setTimeout(function() {
        TesselinAccess.liveRegion().textContent = TesselinAccess.pending.join('。');
        TesselinAccess.pending = [];
      }, 0);
    }
    TesselinAccess.pending.push(UTF8ToString(text));
  },
});
