// SPDX-License-Identifier: MIT
// Keys for the forms, linked in with --js-library beside tesselin.js. tesselin.js
// gives the menus their keys first (F10, Alt, the access keys, and every key while
// a menu item has the focus), in the capture phase, and prevents the default of
// each key it takes; a key that no menu took comes here, in the bubbling phase, and
// goes to the front window in the codes of form.h. Keys with Ctrl, Alt or Meta stay
// the browser's, as do the repeats of a held key.
mergeInto(LibraryManager.library, {
  $TesselinKeys__deps: ['$Tesselin'],
  $TesselinKeys: {
    listening: false,

    code: function(event) {
      var named = {Enter: 0x0D, NumpadEnter: 0x0D, Escape: 0x1B, Space: 0x20,
                   ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28};
      if (named[event.code]) return named[event.code];
      if (event.key === ' ') return 0x20;
      if (event.key === 'Enter') return 0x0D;
      if (event.key === 'Escape') return 0x1B;
      var digit = /^Digit([0-9])$/.exec(event.code);
      if (digit) return 0x30 + Number(digit[1]);
      // A keypad digit only while Num Lock makes it one.
      var pad = /^Numpad([0-9])$/.exec(event.code);
      if (pad && /^[0-9]$/.test(event.key)) return 0x60 + Number(pad[1]);
      var letter = /^Key([A-Z])$/.exec(event.code);
      if (letter) return letter[1].charCodeAt(0);
      return 0;
    },

    // The front window of the page, which has the keyboard if it is enabled.
    frontWindow: function() {
      var front = null;
      for (var id in Tesselin.windows) {
        var win = Tesselin.windows[id];
        if (win.shown && (!front || win.z > front.z)) front = win;
      }
      return front;
    },

    onKeyDown: function(event) {
      if (Tesselin.halted || event.defaultPrevented || event.ctrlKey || event.altKey || event.metaKey) return;
      if (Tesselin.barWindow || Tesselin.itemOf(document.activeElement)) return;
      var code = TesselinKeys.code(event);
      var win = TesselinKeys.frontWindow();
      if (!code || !win || !win.enabled) return;
      // Not also a scroll of the page or a press of a focused button.
      event.preventDefault();
      if (event.repeat) return;
      Module['_tesselin_on_window_key'](win.id, code, event.shiftKey ? 1 : 0);
    },
  },

  tesselin_keys_listen__deps: ['$TesselinKeys'],
  tesselin_keys_listen: function() {
    if (TesselinKeys.listening) return;
    TesselinKeys.listening = true;
    document.addEventListener('keydown', TesselinKeys.onKeyDown);
  },
});
