// SPDX-License-Identifier: MIT
// The page's side of the browser backend, linked in with --js-library: windows of
// the page with a title bar and a menu bar of DOM elements, canvases for the
// picture surfaces, the error box, and the start: the engine fetched and the
// pictures decoded before main runs.
//
// Sizes and places are the game's pixels; --u, the CSS pixels of one game pixel,
// scales the whole window. With a mouse it is 1, so that the window keeps its size
// at every zoom and screen scale as the page's text does; on a touch screen the
// window grows to fill the viewport, by a whole number of device pixels to the game
// pixel where that fits. Each canvas holds as many pixels as the device pixels it
// covers and the page enlarges the picture into it itself, nearest neighbour: every
// device pixel shows one picture pixel, never a blend, at a ratio of 1.75 as at 2.

mergeInto(LibraryManager.library, {
  // dlopen, which emscripten reads from its in-memory file system: here from the
  // files that the page fetched before main (Tesselin.libraryFiles), so that the
  // program carries no file system. The rest is emscripten's loader, as it was:
  // a name that is not there fails with the loader's own error.
  _dlopen_js__deps: ['$loadDynamicLibrary', '__dl_seterr', '$Tesselin'],
  _dlopen_js__sig: 'ii',
  _dlopen_js: function(handle) {
    var filename = UTF8ToString(handle + {{{ C_STRUCTS.dso.name }}});
    var flags = {{{ makeGetValue('handle', C_STRUCTS.dso.flags, 'i32') }}};
    var files = {
      findObject: function(name) { return Object.prototype.hasOwnProperty.call(Tesselin.libraryFiles, name); },
      readFile: function(name) { return Tesselin.libraryFiles[name]; }
    };
    try {
      return loadDynamicLibrary(filename, {
        global: Boolean(flags & {{{ cDefine('RTLD_GLOBAL') }}}),
        nodelete: Boolean(flags & {{{ cDefine('RTLD_NODELETE') }}}),
        loadAsync: false,
        fs: files
      }, handle);
    } catch (e) {
      // dlerror's text, as emscripten's loader words it.
      var stack = stackSave();
      ___dl_seterr(allocateUTF8OnStack('Could not load dynamic lib: ' + filename + '\n' + e));
      stackRestore(stack);
      return 0;
    }
  },

#if !FILESYSTEM
  // The standard streams without a file system: each line that the program writes
  // to stdout or stderr goes to the page's console, as emscripten's terminal does.
  // Nothing else can be opened, so nothing else is written, moved in or closed. (A
  // test's program that opens files links the file system, and its streams.)
  fd_write__deps: ['$Tesselin'],
  fd_write__sig: 'iiiii',
  fd_write: function(fd, iov, iovcnt, pnum) {
    var written = 0;
    for (var i = 0; i < iovcnt; ++i) {
      var ptr = HEAPU32[(iov + i * 8) >> 2], len = HEAPU32[(iov + i * 8 + 4) >> 2];
      for (var j = 0; j < len; ++j) Tesselin.printChar(fd, HEAPU8[ptr + j]);
      written += len;
    }
    HEAPU32[pnum >> 2] = written;
    return 0;
  },
  // (ESPIPE for the streams, EBADF for any other number.)
  fd_seek__sig: 'iiiiii',
  fd_seek: function(fd, offsetLow, offsetHigh, whence, newOffset) { return fd >= 0 && fd <= 2 ? 70 : 8; },
  fd_close__sig: 'ii',
  fd_close: function(fd) { return fd >= 0 && fd <= 2 ? 0 : 8; },
#endif

  $Tesselin__deps: ['$loadWebAssemblyModule', '$resolveGlobalSymbol'],
  $Tesselin__postset: 'Tesselin.start();',
  $Tesselin: {
    // The game's pictures, under their resource paths; decoded before main.
    pictureFiles: ['background', 'tiles', 'marks', 'banner', 'about', 'cursor'],
    engineFile: 'Gravcol.wasm',
    // The library files that dlopen finds, by name: the page has no file system.
    libraryFiles: {},
    pictures: {},
    windows: {},
    surfaces: {},
    items: {},
    nextId: 1,
    z: 10,
    halted: false,
    pressed: null,     // the surface or client area of the press not yet released
    swallowed: false,  // the press that closed a menu: its release clicks nothing
    openPath: [],      // the items whose submenus are open, from the menu bar down
    barWindow: null,   // the window whose menu bar has the keyboard
    lastPressed: null, // the last press: {target, button, x, y (game pixels), second (a double-click's)}
    doubleClickDistance: 4, // game pixels, as Windows' double-click rectangle
    altAlone: false,

    // The line that each standard stream has begun, as UTF-8 bytes.
    lines: {1: [], 2: []},
    printChar: function(fd, byte) {
      var line = Tesselin.lines[fd];
      if (!line) return;
      if (byte === 0 || byte === 10) {
        (fd === 1 ? out : err)(UTF8ArrayToString(line, 0));
        line.length = 0;
      } else {
        line.push(byte);
      }
    },

    start: function() {
      // The end of the program, by End, by its last window or after the error box.
      // An exception out of main (Form_Load) comes here too, as status 1.
      var previousQuit = quit_;
      quit_ = function(status, toThrow) {
        if (toThrow !== undefined && toThrow !== 'unwind' && !(toThrow instanceof ExitStatus)) {
          Tesselin.crashed(toThrow);
          return;
        }
        Tesselin.ended(status);
        previousQuit(status, toThrow);
      };
      // Whatever else escapes: a handler of the page's own, a promise of the start.
      window.addEventListener('error', function(event) { Tesselin.crashed(event.error || event.message); });
      window.addEventListener('unhandledrejection', function(event) { Tesselin.crashed(event.reason); });
      // The program compiled while the page loaded, when the page started that.
      var site = Tesselin.site();
      if (Module['tesselinSite']) {
        Module['instantiateWasm'] = function(imports, receiveInstance) {
          site.program.then(function(module) {
            if (!module && location.protocol === 'file:') {
              // A browser that fetches nothing from a page opened from disk: the
              // page says how to serve it, and the program never starts.
              Tesselin.halted = true;
              document.getElementById('desktop').hidden = true;
              document.getElementById('served').hidden = false;
              return new Promise(function() {});
            }
            if (!module) return Promise.reject('Tesselin.wasm could not be compiled');
            return WebAssembly.instantiate(module, imports).then(function(instance) {
              receiveInstance(instance, module);
            });
          }).catch(function(reason) { abort(reason); });
          return {};
        };
      }
      addOnPreRun(Tesselin.fetchAll);
      Tesselin.fitScale();
    },

    site: function() {
      if (!Tesselin.started)
        Tesselin.started = Module['tesselinSite'] || tesselinFetchSite(null, Tesselin.engineFile, Tesselin.pictureFiles);
      return Tesselin.started;
    },

    fetchAll: function() {
      addRunDependency('tesselin-site');
      var site = Tesselin.site();
      var engine = site.engine.then(function(engine) {
        // Without its engine the program starts all the same: its first engine call
        // fails as on a desktop without the library.
        if (!engine) return;
        Tesselin.libraryFiles[Tesselin.engineFile] = engine.bytes;
        Tesselin.engineModule = engine;
      });
      var pictures = site.pictures.then(function(pictures) {
        // A picture that can't be had is the program's error at its first use.
        for (var name in pictures) Tesselin.pictures[':/art/' + name + '.png'] = pictures[name];
      });
      // dlopen compiles what it reads from those files on the spot; the engine
      // compiled while the page loaded is the same file, only ready sooner.
      var compileAtLoad = loadWebAssemblyModule;
      loadWebAssemblyModule = function(binary, flags, handle) {
        var engine = Tesselin.engineModule;
        var same = engine && engine.module && binary.length === engine.bytes.length &&
          binary.every(function(byte, i) { return byte === engine.bytes[i]; });
        var module = same ? engine.module : new WebAssembly.Module(binary);
        Tesselin.checkImports(module);
        return compileAtLoad(module, flags, handle);
      };
      Promise.all([engine, pictures]).then(function() {
        removeRunDependency('tesselin-site');
      });
    },

    // emscripten's loader binds a function that nobody provides to a stub that fails
    // at its first call; like a system's loader, the page refuses such a module at
    // the load instead (dlopen's error), naming the first function it lacks. A module
    // gets the program's exports and its JS functions, and its own exports.
    checkImports: function(module) {
      var own = WebAssembly.Module.exports(module).map(function(entry) { return entry.name; });
      WebAssembly.Module.imports(module).forEach(function(entry) {
        if (entry.kind !== 'function' || (entry.module !== 'env' && entry.module !== 'wasi_snapshot_preview1')) return;
        if (resolveGlobalSymbol(entry.name, true) || own.indexOf(entry.name) >= 0) return;
        throw 'undefined symbol: ' + entry.name;
      });
    },

    // Calls into the program; nothing more runs once it has ended or its error box
    // is up. The program leaves an event with 'unwind' (the error box) or ExitStatus.
    call: function(run) {
      if (Tesselin.halted) return;
      try {
        run();
      } catch (e) {
        if (e === 'unwind' || e instanceof ExitStatus) return;
        Tesselin.crashed(e);
      }
    },

    // A trap in the program or its engine (unreachable, a memory access out of
    // bounds, an abort), or an exception of the page's script: what ran is broken,
    // so nothing more runs. The program ends with status 1 and the page says so in
    // one line, naming the library call that was running, as a desktop does:
    // "Tesselin: the library Gravcol crashed in Think (RuntimeError: unreachable)".
    crashed: function(error) {
      if (Tesselin.crashLine !== undefined) return;
      // (JavaScriptCore appends the glue code it was running: " (evaluating '...')".)
      var what = error instanceof Error ? error.name + ': ' + error.message.replace(/ \(evaluating '[^]*'\)$/, '') : String(error);
      var library = null, function_ = null;
      try {
        library = UTF8ToString(Module['_tesselin_running_library']());
        function_ = UTF8ToString(Module['_tesselin_running_function']());
      } catch (ignored) {
        // The program never got as far as its exports: no library call ran.
      }
      Tesselin.crashLine = library
        ? 'Tesselin: the library ' + library + ' crashed in ' + function_ + ' (' + what + ')'
        : 'Tesselin: the program crashed (' + what + ')';
      err(Tesselin.crashLine);
      ABORT = true;
      EXITSTATUS = 1;
      Tesselin.ended(1);
    },

    // A new element of the page, with its class and its text.
    make: function(tag, className, text) {
      var element = document.createElement(tag);
      if (className) element.className = className;
      if (text !== undefined) element.textContent = text;
      return element;
    },

    desktop: function() {
      return document.getElementById('desktop') || document.body;
    },

    // The frame around a framed window's client area, in game pixels: the border,
    // the title bar and the menu bar (index.html).
    frameWidth: 2,
    frameHeight: 2 + 20 + 19,

    touch: function() {
      return matchMedia('(any-pointer: coarse)').matches;
    },

    unit: function() {
      return parseFloat(document.documentElement.style.getPropertyValue('--u')) || 1;
    },

    // The scale of the windows: 1 with a mouse; on a touch screen the largest that
    // shows the main window whole in the viewport, a whole number of device pixels
    // to the game pixel where one of at least a CSS pixel fits.
    fitScale: function() {
      var ratio = window.devicePixelRatio || 1;
      var main = null;
      for (var id in Tesselin.windows) {
        var win = Tesselin.windows[id];
        if (win.framed && (!main || win.width * win.height > main.width * main.height)) main = win;
      }
      var unit = 1;
      var view = document.documentElement;
      if (main && Tesselin.touch()) {
        var fit = Math.min(view.clientWidth / (main.width + Tesselin.frameWidth),
                           view.clientHeight / (main.height + Tesselin.frameHeight));
        var whole = Math.floor(fit * ratio + 1e-6) / ratio;
        unit = whole >= 1 ? whole : fit;
      }
      view.style.setProperty('--u', String(unit));
      if (main && Tesselin.touch()) {
        // Centred across, at the top or a little below it; the other windows keep
        // their places beside it.
        var across = view.clientWidth / unit, down = view.clientHeight / unit;
        var x = Math.max(0, Math.floor((across - main.width - Tesselin.frameWidth) / 2));
        var y = Math.max(0, Math.min(16, Math.floor((down - main.height - Tesselin.frameHeight) / 2)));
        var dx = x - Tesselin.windowX(main), dy = y - Tesselin.windowY(main);
        for (var other in Tesselin.windows) {
          var moved = Tesselin.windows[other];
          Tesselin.place(moved.element, Tesselin.windowX(moved) + dx, Tesselin.windowY(moved) + dy);
        }
      }
      if (!Tesselin.fitting) {
        Tesselin.fitting = true;
        // A turned phone, a resized window, a zoom or another screen fit anew.
        window.addEventListener('resize', Tesselin.fitScale);
        var watchRatio = function() {
          matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)').addEventListener('change', function() {
            Tesselin.fitScale();
            watchRatio();
          }, {once: true});
        };
        watchRatio();
      }
    },

    windowX: function(win) { return Number(win.element.style.getPropertyValue('--x')); },
    windowY: function(win) { return Number(win.element.style.getPropertyValue('--y')); },

    place: function(element, x, y, width, height) {
      element.style.setProperty('--x', x);
      element.style.setProperty('--y', y);
      if (width !== undefined) {
        element.style.setProperty('--w', width);
        element.style.setProperty('--h', height);
      }
    },

    // A picture of the game on the page: {canvas, width, height, pixels (RGBA, the
    // game's), deviceWidth, deviceHeight (the device pixels the canvas covers)}.
    view: function(width, height) {
      var canvas = document.createElement('canvas');
      var ratio = window.devicePixelRatio || 1, unit = Tesselin.unit();
      var view = {canvas: canvas, width: width, height: height, pixels: null,
                  deviceWidth: Math.max(1, Math.round(width * unit * ratio)),
                  deviceHeight: Math.max(1, Math.round(height * unit * ratio))};
      canvas.tesselinView = view;
      canvas.width = view.deviceWidth;
      canvas.height = view.deviceHeight;
      Tesselin.observe(canvas);
      return view;
    },

    // The device pixels that each canvas covers, as the browser lays it out: on its
    // grid of fractions of a CSS pixel a canvas may cover 243 device pixels or 244
    // where 243.75 would be exact, and only a canvas of just that many is shown
    // without resampling.
    observe: function(canvas) {
      if (!Tesselin.observer) {
        Tesselin.observer = new ResizeObserver(function(entries) {
          entries.forEach(function(entry) {
            var view = entry.target.tesselinView;
            var width, height;
            if (entry.devicePixelContentBoxSize) {
              width = entry.devicePixelContentBoxSize[0].inlineSize;
              height = entry.devicePixelContentBoxSize[0].blockSize;
            } else {
              // Without the device pixel box (WebKit): the nearest whole number.
              var ratio = window.devicePixelRatio || 1;
              width = Math.round(entry.contentRect.width * ratio);
              height = Math.round(entry.contentRect.height * ratio);
            }
            if (width < 1 || height < 1 || (width === view.deviceWidth && height === view.deviceHeight)) return;
            view.deviceWidth = width;
            view.deviceHeight = height;
            Tesselin.draw(view);
          });
        });
      }
      try {
        Tesselin.observer.observe(canvas, {box: 'device-pixel-content-box'});
      } catch (unknownBox) {
        Tesselin.observer.observe(canvas);
      }
    },

    present: function(view, pixels, width, height) {
      if (!view.pixels || view.pixels.length !== width * height * 4) view.pixels = new Uint8ClampedArray(width * height * 4);
      view.pixels.set(pixels);
      view.width = width;
      view.height = height;
      Tesselin.draw(view);
    },

    // The first picture pixel of each of `device` pixels across `size` game pixels:
    // the one under the device pixel's centre.
    spans: function(size, device) {
      var first = new Int32Array(device);
      for (var i = 0; i < device; ++i) first[i] = Math.min(size - 1, Math.floor((i + 0.5) * size / device));
      return first;
    },

    draw: function(view) {
      var canvas = view.canvas, width = view.width, height = view.height;
      var deviceWidth = view.deviceWidth, deviceHeight = view.deviceHeight;
      if (canvas.width !== deviceWidth) canvas.width = deviceWidth;
      if (canvas.height !== deviceHeight) canvas.height = deviceHeight;
      if (!view.pixels) return;
      var data;
      if (deviceWidth === width && deviceHeight === height) {
        data = new Uint8ClampedArray(view.pixels);
      } else {
        data = new Uint8ClampedArray(deviceWidth * deviceHeight * 4);
        var source = new Uint32Array(view.pixels.buffer, 0, width * height);
        var target = new Uint32Array(data.buffer);
        var columns = Tesselin.spans(width, deviceWidth), rows = Tesselin.spans(height, deviceHeight);
        for (var y = 0; y < deviceHeight; ++y) {
          var at = y * deviceWidth;
          if (y > 0 && rows[y] === rows[y - 1]) {
            target.copyWithin(at, at - deviceWidth, at);
            continue;
          }
          var from = rows[y] * width;
          for (var x = 0; x < deviceWidth; ++x) target[at + x] = source[from + columns[x]];
        }
      }
      canvas.getContext('2d').putImageData(new ImageData(data, deviceWidth, deviceHeight), 0, 0);
    },

    // "ゲーム終了(&X)": the text with X underlined, and X as the access key.
    caption: function(element, caption) {
      var key = null;
      var text = '';
      for (var i = 0; i < caption.length; ++i) {
        if (caption[i] === '&' && i + 1 < caption.length) {
          ++i;
          if (caption[i] !== '&' && key === null) {
            element.appendChild(document.createTextNode(text));
            text = '';
            var u = document.createElement('u');
            u.textContent = caption[i];
            element.appendChild(u);
            key = caption[i].toUpperCase();
            continue;
          }
        }
        text += caption[i];
      }
      element.appendChild(document.createTextNode(text));
      return key;
    },

    // The position of a press in the game's pixels of a view: within the picture
    // pixel that the device pixel under the pointer shows, so that where pixels are
    // of unequal widths a press counts where it is seen.
    at: function(event, view) {
      var rect = view.canvas.getBoundingClientRect();
      return [Tesselin.toGame(event.clientX - rect.left, rect.width, view.width, view.deviceWidth),
              Tesselin.toGame(event.clientY - rect.top, rect.height, view.height, view.deviceHeight)];
    },

    toGame: function(offset, length, size, device) {
      var position = offset * device / length;  // in device pixels
      if (!(position >= 0 && position < device)) return offset * size / length;
      var pixel = Math.min(size - 1, Math.floor((Math.floor(position) + 0.5) * size / device));
      // The device pixels that show this picture pixel: [first, end).
      var first = Math.ceil(pixel * device / size - 0.5), end = Math.ceil((pixel + 1) * device / size - 0.5);
      var within = (position - first) / Math.max(1, end - first);
      return pixel + Math.min(Math.max(within, 0), 1 - 1 / 65536);
    },

    buttonCode: function(button) {
      return button === 0 ? 1 : button === 2 ? 2 : button === 1 ? 4 : 0;
    },

    shiftCode: function(event) {
      return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
    },

    onMouseDown: function(event) {
      if (event.button === 1) event.preventDefault();  // no scrolling by the wheel
      if (Tesselin.openPath.length > 0 && !event.target.closest('.menubar')) {
        // A press outside the open menus closes them and does nothing else.
        Tesselin.closeMenus();
        Tesselin.swallowed = true;
        event.preventDefault();
        event.stopPropagation();
        return;
      }
      var target = event.target.closest('.surface, .client');
      if (!target) return;
      event.preventDefault();
      Tesselin.pressed = null;
      var win = Tesselin.windows[target.dataset.window];
      if (!win || !win.enabled) {
        Tesselin.lastPressed = null;
        return;
      }
      var code = Tesselin.buttonCode(event.button);
      if (code === 0) return;
      // The second press of a double-click raises nothing where its first press
      // has raised MouseDown already, and its release no Click. As on the desktops
      // it is one only when quick enough (the browser counts that in `detail`, with
      // no rule for the distance on a touch screen), of the same button, on the
      // same surface and within the double-click distance of the first; the press
      // after a double-click is a press again. Where the first went elsewhere (to
      // the about window that it closed, say), it is a press of its own.
      var surface = target.classList.contains('surface') ? Tesselin.surfaces[target.dataset.surface] : null;
      var point = Tesselin.at(event, surface ? surface.view : win.background);
      var first = Tesselin.lastPressed;
      var second = event.detail >= 2 && first !== null && first.target === target && !first.second &&
        first.button === event.button &&
        Math.abs(point[0] - first.x) <= Tesselin.doubleClickDistance &&
        Math.abs(point[1] - first.y) <= Tesselin.doubleClickDistance;
      Tesselin.lastPressed = {target: target, button: event.button, x: point[0], y: point[1], second: second};
      if (second) return;
      Tesselin.pressed = target;
      var shift = Tesselin.shiftCode(event);
      Tesselin.call(function() {
        if (surface) Module['_tesselin_on_surface_press'](surface.id, code, shift, point[0], point[1]);
        else Module['_tesselin_on_window_press'](win.id, code, shift, point[0], point[1]);
      });
    },

    onMouseUp: function(event) {
      var pressed = Tesselin.pressed;
      Tesselin.pressed = null;
      if (Tesselin.swallowed) {
        Tesselin.swallowed = false;
        return;
      }
      if (!pressed || !pressed.classList.contains('surface') || !pressed.isConnected) return;
      if (event.target.closest('.surface, .client') !== pressed) return;
      var id = Number(pressed.dataset.surface);
      Tesselin.call(function() { Module['_tesselin_on_surface_click'](id); });
    },

    // ---- menus ----
    itemOf: function(element) {
      var item = element && element.closest('.item');
      return item ? Tesselin.items[item.dataset.item] : null;
    },

    entries: function(menu) {
      return Array.prototype.filter.call(menu.children, function(child) {
        return child.classList.contains('item');
      }).map(function(child) { return Tesselin.items[child.dataset.item]; });
    },

    barItems: function(win) { return Tesselin.entries(win.menubar); },

    // The items beside `item`: the menu bar's or its submenu's.
    siblings: function(item) {
      return item.parent ? Tesselin.entries(Tesselin.items[item.parent].submenu)
                         : Tesselin.barItems(Tesselin.windows[item.window]);
    },

    openMenu: function(item, focusFirst) {
      // Everything open that is not on the way to `item` closes.
      var path = [];
      for (var at = item; at; at = at.parent ? Tesselin.items[at.parent] : null) path.unshift(at.id);
      Tesselin.openPath.filter(function(id) { return path.indexOf(id) < 0; }).forEach(function(id) {
        var open = Tesselin.items[id];
        if (open) {
          open.element.classList.remove('open');
          open.element.setAttribute('aria-expanded', 'false');
        }
      });
      path.forEach(function(id) {
        var open = Tesselin.items[id];
        open.element.classList.add('open');
        open.element.setAttribute('aria-expanded', 'true');
        Tesselin.keepInView(open.submenu);
      });
      Tesselin.openPath = path;
      Tesselin.barWindow = Tesselin.windows[item.window];
      var first = Tesselin.entries(item.submenu)[0];
      (focusFirst && first ? first : item).element.focus();
    },

    // A menu that would leave the page on the right opens to the left of its item,
    // as a desktop's does at the screen's edge (a phone's narrow screen).
    keepInView: function(menu) {
      if (!menu) return;
      menu.style.left = '';
      menu.style.right = '';
      var across = document.documentElement.clientWidth;
      var rect = menu.getBoundingClientRect();
      if (rect.right <= across) return;
      var nested = menu.parentElement.parentElement.classList.contains('menu');
      if (nested) {
        menu.style.left = 'auto';
        menu.style.right = '100%';
        rect = menu.getBoundingClientRect();
        if (rect.left >= 0) return;
        menu.style.right = '';
      }
      var holder = menu.offsetParent.getBoundingClientRect();
      menu.style.left = Math.max(-holder.left, across - rect.width - holder.left) + 'px';
      menu.style.right = 'auto';
    },

    closeMenus: function() {
      Tesselin.openPath.forEach(function(id) {
        var open = Tesselin.items[id];
        if (open) {
          open.element.classList.remove('open');
          open.element.setAttribute('aria-expanded', 'false');
        }
      });
      Tesselin.openPath = [];
      Tesselin.barWindow = null;
      if (document.activeElement && document.activeElement.closest('.menubar')) document.activeElement.blur();
    },

    choose: function(item) {
      if (item.submenu) {
        Tesselin.openMenu(item, true);
        return;
      }
      Tesselin.closeMenus();
      Tesselin.call(function() { Module['_tesselin_on_menu'](item.id); });
    },

    onMenuClick: function(event) {
      var item = Tesselin.itemOf(event.target);
      if (!item || event.button !== 0) return;
      event.stopPropagation();
      var win = Tesselin.windows[item.window];
      if (!win.enabled) return;
      if (!item.parent && Tesselin.openPath[0] === item.id) Tesselin.closeMenus();
      else if (item.submenu) Tesselin.openMenu(item, false);
      else Tesselin.choose(item);
    },

    onMenuHover: function(event) {
      // A finger hovers nowhere: its tap opens and chooses as a click does.
      if (event.pointerType !== 'mouse') return;
      var item = Tesselin.itemOf(event.target);
      if (!item || Tesselin.openPath.length === 0) return;
      if (item.submenu) Tesselin.openMenu(item, false);
      else {
        var parent = Tesselin.items[item.parent];
        if (parent) Tesselin.openMenu(parent, false);
        item.element.focus();
      }
    },

    // The window whose menu bar takes the keyboard: the front enabled one with a bar.
    keyWindow: function() {
      var best = null;
      for (var id in Tesselin.windows) {
        var win = Tesselin.windows[id];
        if (win.enabled && win.shown && win.menubar.children.length > 0 && (!best || win.z > best.z)) best = win;
      }
      return best;
    },

    move: function(list, item, step) {
      var i = list.indexOf(item);
      return list[(i + step + list.length) % list.length];
    },

    onKeyDown: function(event) {
      if (Tesselin.halted) return;
      if (event.key === 'Alt') {
        Tesselin.altAlone = true;
        return;
      }
      Tesselin.altAlone = false;
      var focused = Tesselin.itemOf(document.activeElement);
      var active = Tesselin.barWindow && focused;
      var win = active ? Tesselin.barWindow : Tesselin.keyWindow();
      if (!win) return;
      var letter = /^Key[A-Z]$/.test(event.code) ? event.code.slice(3) : /^Digit[0-9]$/.test(event.code) ? event.code.slice(5) : null;
      if (!active) {
        if (event.key === 'F10' || (event.altKey && letter)) {
          var bar = Tesselin.barItems(win);
          var hit = event.key === 'F10' ? bar[0] : bar.filter(function(item) { return item.key === letter; })[0];
          if (hit) {
            event.preventDefault();
            if (event.key === 'F10') {
              Tesselin.barWindow = win;
              hit.element.focus();
            } else {
              Tesselin.openMenu(hit, true);
            }
          }
        }
        return;
      }
      event.preventDefault();
      var list = Tesselin.siblings(focused);
      var top = Tesselin.items[Tesselin.openPath[0]] || (focused.parent ? null : focused);
      var onBar = !focused.parent;
      var barStep = function(step) {
        var next = Tesselin.move(Tesselin.barItems(win), top || focused, step);
        if (Tesselin.openPath.length > 0) Tesselin.openMenu(next, true);
        else next.element.focus();
      };
      switch (event.key) {
        case 'Escape':
          if (Tesselin.openPath.length > 1) {
            var parent = Tesselin.items[focused.parent];
            if (parent && parent.parent) Tesselin.openMenu(Tesselin.items[parent.parent], false);
            if (parent) parent.element.focus();
            if (parent && !parent.parent) Tesselin.openMenu(parent, false);
          } else if (Tesselin.openPath.length === 1) {
            var opened = Tesselin.items[Tesselin.openPath[0]];
            Tesselin.closeMenus();
            Tesselin.barWindow = win;
            opened.element.focus();
          } else {
            Tesselin.closeMenus();
          }
          break;
        case 'ArrowLeft':
          if (onBar) barStep(-1);
          else if (Tesselin.items[focused.parent].parent) Tesselin.openMenu(Tesselin.items[Tesselin.items[focused.parent].parent], false), Tesselin.items[focused.parent].element.focus();
          else barStep(-1);
          break;
        case 'ArrowRight':
          if (onBar) barStep(1);
          else if (focused.submenu) Tesselin.openMenu(focused, true);
          else barStep(1);
          break;
        case 'ArrowDown':
        case 'ArrowUp':
          if (onBar) Tesselin.openMenu(focused, true);
          else Tesselin.move(list, focused, event.key === 'ArrowDown' ? 1 : -1).element.focus();
          break;
        case 'Enter':
        case ' ':
          Tesselin.choose(focused);
          break;
        default:
          if (letter) {
            var match = list.filter(function(item) { return item.key === letter; })[0];
            if (match) Tesselin.choose(match);
          }
      }
    },

    onKeyUp: function(event) {
      // Alt pressed and released alone gives the menu bar the keyboard, or takes it.
      if (event.key !== 'Alt' || !Tesselin.altAlone || Tesselin.halted) return;
      Tesselin.altAlone = false;
      event.preventDefault();
      if (Tesselin.barWindow) {
        Tesselin.closeMenus();
        return;
      }
      var win = Tesselin.keyWindow();
      if (!win) return;
      Tesselin.barWindow = win;
      Tesselin.barItems(win)[0].element.focus();
    },

    listen: function() {
      if (Tesselin.listening) return;
      Tesselin.listening = true;
      document.addEventListener('mousedown', Tesselin.onMouseDown, true);
      document.addEventListener('mouseup', Tesselin.onMouseUp, true);
      document.addEventListener('keydown', Tesselin.onKeyDown, true);
      document.addEventListener('keyup', Tesselin.onKeyUp, true);
      // Every button plays: the board has no context menu.
      Tesselin.desktop().addEventListener('contextmenu', function(event) { event.preventDefault(); });
    },

    // The submenu that holds an item's own items; made when the first is added.
    submenuOf: function(item) {
      if (!item.submenu) {
        item.submenu = document.createElement('div');
        item.submenu.className = 'menu';
        item.submenu.setAttribute('role', 'menu');
        item.element.appendChild(item.submenu);
        item.element.setAttribute('aria-haspopup', 'menu');
        item.element.setAttribute('aria-expanded', 'false');
        if (item.parent) item.element.classList.add('branch');
      }
      return item.submenu;
    },

    // A window moves with its title bar, as a desktop's does.
    dragByTitle: function(win, title) {
      title.addEventListener('mousedown', function(event) {
        if (event.button !== 0 || event.target.closest('button') || !win.enabled) return;
        event.preventDefault();
        var unit = win.client.getBoundingClientRect().width / win.width;
        var x = Number(win.element.style.getPropertyValue('--x'));
        var y = Number(win.element.style.getPropertyValue('--y'));
        var startX = event.clientX, startY = event.clientY;
        var follow = function(move) {
          Tesselin.place(win.element, Math.round(x + (move.clientX - startX) / unit),
                         Math.max(0, Math.round(y + (move.clientY - startY) / unit)));
        };
        var stop = function() {
          document.removeEventListener('mousemove', follow);
          document.removeEventListener('mouseup', stop);
        };
        document.addEventListener('mousemove', follow);
        document.addEventListener('mouseup', stop);
      });
    },

    // ---- the end ----
    ended: function(status) {
      Tesselin.halted = true;
      Tesselin.exitStatus = status;
      Tesselin.closeMenus();
      for (var id in Tesselin.windows) Tesselin.windows[id].element.remove();
      Tesselin.windows = {};
      var box = document.getElementById('error-box');
      if (box) box.remove();
      var end = document.getElementById('ended');
      if (!end) return;
      end.dataset.status = String(status);
      end.querySelector('.status').textContent = String(status);
      end.querySelector('.failed').hidden = status === 0;
      var crash = end.querySelector('.crash');
      if (crash) {
        crash.textContent = Tesselin.crashLine || '';
        crash.hidden = Tesselin.crashLine === undefined;
      }
      document.getElementById('desktop').hidden = true;
      end.hidden = false;
      end.querySelector('button').focus();
    },
  },

  tesselin_picture_width__deps: ['$Tesselin'],
  tesselin_picture_width: function(path) {
    var picture = Tesselin.pictures[UTF8ToString(path)];
    return picture ? picture.width : -1;
  },
  tesselin_picture_height__deps: ['$Tesselin'],
  tesselin_picture_height: function(path) {
    var picture = Tesselin.pictures[UTF8ToString(path)];
    return picture ? picture.height : -1;
  },
  tesselin_picture_pixels__deps: ['$Tesselin'],
  tesselin_picture_pixels: function(path, rgba) {
    var picture = Tesselin.pictures[UTF8ToString(path)];
    HEAPU8.set(picture.data, rgba);
  },

  tesselin_window_create__deps: ['$Tesselin'],
  tesselin_window_create: function(caption, framed, width, height, icon, rgba) {
    Tesselin.listen();
    var id = Tesselin.nextId++;
    var element = document.createElement('div');
    element.className = framed ? 'window framed' : 'window';
    element.hidden = true;
    element.setAttribute('role', framed ? 'application' : 'dialog');
    element.setAttribute('aria-label', UTF8ToString(caption));
    var win = {id: id, element: element, width: width, height: height, enabled: true, shown: false, z: 0,
               framed: !!framed};
    if (framed) {
      var title = document.createElement('div');
      title.className = 'titlebar';
      var iconPath = UTF8ToString(icon);
      if (iconPath) {
        var image = document.createElement('img');
        image.className = 'icon';
        image.alt = '';
        var file = iconPath.replace(/^:\//, '');
        image.src = file;
        image.srcset = file + ' 1x, ' + file.replace('16', '32') + ' 2x, ' + file.replace('16', '48') + ' 3x';
        title.appendChild(image);
      }
      title.appendChild(Tesselin.make('span', 'caption', UTF8ToString(caption)));
      var close = Tesselin.make('button', 'close', '×');
      close.type = 'button';
      close.setAttribute('aria-label', '閉じる');
      close.addEventListener('click', function() {
        if (win.enabled) Tesselin.call(function() { Module['_tesselin_on_window_close'](id); });
      });
      title.appendChild(close);
      Tesselin.dragByTitle(win, title);
      element.appendChild(title);
      win.menubar = document.createElement('div');
      win.menubar.className = 'menubar';
      win.menubar.setAttribute('role', 'menubar');
      win.menubar.addEventListener('click', Tesselin.onMenuClick);
      win.menubar.addEventListener('pointerover', Tesselin.onMenuHover);
      element.appendChild(win.menubar);
    } else {
      win.menubar = document.createElement('div');
    }
    var client = document.createElement('div');
    client.className = 'client';
    client.dataset.window = id;
    Tesselin.place(client, 0, 0, width, height);
    win.background = Tesselin.view(width, height);
    Tesselin.present(win.background, HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
    client.appendChild(win.background.canvas);
    element.appendChild(client);
    win.client = client;
    // The system's place for a new window: centred across the page, near its top.
    var across = Tesselin.desktop().getBoundingClientRect().width / Tesselin.unit();
    Tesselin.place(element, Math.max(0, Math.floor((across - width) / 2)), 16);
    Tesselin.desktop().appendChild(element);
    Tesselin.windows[id] = win;
    if (framed) Tesselin.fitScale();
    return id;
  },

  tesselin_window_show__deps: ['$Tesselin'],
  tesselin_window_show: function(id) {
    var win = Tesselin.windows[id];
    win.shown = true;
    win.z = ++Tesselin.z;
    win.element.style.zIndex = win.z;
    win.element.hidden = false;
  },

  tesselin_window_destroy__deps: ['$Tesselin'],
  tesselin_window_destroy: function(id) {
    var win = Tesselin.windows[id];
    if (!win) return;
    if (Tesselin.barWindow === win) Tesselin.closeMenus();
    win.element.remove();
    delete Tesselin.windows[id];
  },

  tesselin_window_enable__deps: ['$Tesselin'],
  tesselin_window_enable: function(id, enabled) {
    var win = Tesselin.windows[id];
    win.enabled = !!enabled;
    win.element.inert = !enabled;
    win.element.classList.toggle('disabled', !enabled);
    if (!enabled && Tesselin.barWindow === win) Tesselin.closeMenus();
  },

  tesselin_window_x__deps: ['$Tesselin'],
  tesselin_window_x: function(id) {
    return Number(Tesselin.windows[id].element.style.getPropertyValue('--x'));
  },
  tesselin_window_y__deps: ['$Tesselin'],
  tesselin_window_y: function(id) {
    return Number(Tesselin.windows[id].element.style.getPropertyValue('--y'));
  },
  tesselin_window_move__deps: ['$Tesselin'],
  tesselin_window_move: function(id, x, y) {
    Tesselin.place(Tesselin.windows[id].element, x, y);
  },

  tesselin_surface_create__deps: ['$Tesselin'],
  tesselin_surface_create: function(window, parent, x, y, width, height, visible) {
    var id = Tesselin.nextId++;
    var element = document.createElement('div');
    element.className = 'surface';
    element.dataset.surface = id;
    element.dataset.window = window;
    element.hidden = !visible;
    Tesselin.place(element, x, y, width, height);
    var view = Tesselin.view(width, height);
    element.appendChild(view.canvas);
    var holder = parent ? Tesselin.surfaces[parent].element : Tesselin.windows[window].client;
    holder.appendChild(element);
    Tesselin.surfaces[id] = {id: id, element: element, view: view, width: width, height: height};
    return id;
  },

  tesselin_surface_present__deps: ['$Tesselin'],
  tesselin_surface_present: function(id, rgba, width, height) {
    var surface = Tesselin.surfaces[id];
    if (!surface) return;
    Tesselin.present(surface.view, HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
    surface.presents = (surface.presents || 0) + 1;
  },

  tesselin_surface_show__deps: ['$Tesselin'],
  tesselin_surface_show: function(id, visible) {
    var surface = Tesselin.surfaces[id];
    if (!surface) return;
    var appears = visible && surface.element.hidden;
    surface.element.hidden = !visible;
    // For the behaviour cases' driver, which watches surfaces come on screen.
    if (appears && Tesselin.onShown) Tesselin.onShown(id);
  },

  tesselin_menu_create__deps: ['$Tesselin'],
  tesselin_menu_create: function(window, parent, caption) {
    var id = Tesselin.nextId++;
    var win = Tesselin.windows[window];
    var element = document.createElement('div');
    element.className = 'item';
    element.dataset.item = id;
    element.tabIndex = -1;
    element.setAttribute('role', 'menuitem');
    var label = document.createElement('span');
    label.className = 'label';
    var item = {id: id, window: window, parent: parent, element: element, submenu: null};
    element.dataset.caption = UTF8ToString(caption);
    item.key = Tesselin.caption(label, element.dataset.caption);
    element.appendChild(label);
    var owner = parent ? Tesselin.items[parent] : null;
    if (owner) {
      Tesselin.submenuOf(owner).appendChild(element);
    } else {
      win.menubar.appendChild(element);
      Tesselin.submenuOf(item);
    }
    Tesselin.items[id] = item;
    return id;
  },

  tesselin_menu_check__deps: ['$Tesselin'],
  tesselin_menu_check: function(id, checked) {
    var item = Tesselin.items[id];
    item.element.setAttribute('role', 'menuitemcheckbox');
    item.element.setAttribute('aria-checked', checked ? 'true' : 'false');
  },

  tesselin_menu_separator__deps: ['$Tesselin'],
  tesselin_menu_separator: function(id) {
    var line = document.createElement('div');
    line.className = 'separator';
    line.setAttribute('role', 'separator');
    Tesselin.submenuOf(Tesselin.items[id]).appendChild(line);
  },

  tesselin_exit_soon__deps: ['$Tesselin'],
  tesselin_exit_soon: function(status) {
    setTimeout(function() { Tesselin.call(function() { Module['_tesselin_on_exit'](status); }); }, 0);
  },

  tesselin_error_box__deps: ['$Tesselin'],
  tesselin_error_box: function(text) {
    // The program stops here: no event reaches it until the box is answered, and the
    // answer is its end.
    Tesselin.closeMenus();
    Tesselin.halted = true;
    var overlay = document.createElement('div');
    overlay.id = 'error-box';
    overlay.className = 'modal';
    var box = document.createElement('div');
    box.className = 'window framed messagebox';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    box.setAttribute('aria-labelledby', 'error-title');
    box.setAttribute('aria-describedby', 'error-text');
    var title = Tesselin.make('div', 'titlebar');
    var caption = Tesselin.make('span', 'caption', 'Tesselin');
    caption.id = 'error-title';
    title.appendChild(caption);
    box.appendChild(title);
    var message = Tesselin.make('p', '', UTF8ToString(text));
    message.id = 'error-text';
    box.appendChild(message);
    var ok = Tesselin.make('button', '', 'OK');
    ok.type = 'button';
    ok.addEventListener('click', function() {
      overlay.remove();
      Tesselin.halted = false;
      Tesselin.call(function() { Module['_tesselin_on_error_answered'](); });
    });
    box.appendChild(ok);
    overlay.appendChild(box);
    for (var id in Tesselin.windows) Tesselin.windows[id].element.inert = true;
    document.body.appendChild(overlay);
    ok.focus();
    throw 'unwind';
  },
});
