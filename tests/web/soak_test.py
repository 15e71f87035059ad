# SPDX-License-Identifier: MIT
"""A soak of the site in headless Chromium: random presses with every button on and
off the board and on the banner, menus by mouse and by keyboard, about windows opened
and closed, and now and then a close request, all as real DevTools input events from
a fixed seed. After every burst the board on screen must be the one the engine holds
(getBordState, called in the page's engine module), no exception may have reached the
page, and once warmed up the wasm heap must not grow.

The site is served from a copy with its program (Tesselin.js, Tesselin.wasm) taken
from PROGRAM_FOLDER: a build of the same game that also exports the heap in use,
which the site's own program does not.

    soak_test.py SITE_FOLDER PROGRAM_FOLDER
    TESSELIN_SOAK_EVENTS=20000 soak_test.py SITE_FOLDER PROGRAM_FOLDER    (a long run by hand)
"""

import os
import random
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

SEED = 20261218
BURST = 40
WARM_UP = 400  # events of a page's life before its heap is taken as its size
EVENTS = int(os.environ.get("TESSELIN_SOAK_EVENTS", "600"))

# The board surface as the game draws it, from its own tiles and the keys' outline
# where the screen shows one, against the engine's cells: null when they agree,
# else the first game pixel that differs.
BOARD_CHECK = """(() => {
  const engine = LDSO.loadedLibsByName['Gravcol.wasm'];
  if (!engine) return 'no engine loaded';
  const at = window.soakCell = window.soakCell || Module._malloc(8);  // once a page life
  const cells = [];
  for (let column = 0; column < 8; ++column) {
    cells.push([]);
    for (let row = 0; row < 8; ++row) {
      HEAP32[at >> 2] = column;
      HEAP32[(at >> 2) + 1] = row;
      cells[column].push(engine.module.getBordState(at, at + 4));
    }
  }
  const board = Object.values(Tesselin.surfaces).find(s => s.width === 175 && s.height === 174);
  const shown = board.view.canvas.getContext('2d').getImageData(0, 0, 175, 174).data;
  const tiles = Tesselin.pictures[':/art/tiles.png'];
  const expected = new Uint8ClampedArray(175 * 174 * 4);
  for (let i = 0; i < 175 * 174; ++i) expected.set([255, 231, 228, 255], i * 4);
  for (let row = 0; row < 8; ++row)
    for (let column = 0; column < 8; ++column) {
      const code = cells[column][row];
      if (code !== 0 && code !== 100 && code !== 200) return 'cell ' + column + ',' + row + ' holds ' + code;
      const source = code === 100 ? 22 : code === 200 ? 44 : 0;
      const x0 = 20 * column + 6, y0 = 20 * row + 6;
      for (let y = 0; y < 22; ++y)
        for (let x = 0; x < 22; ++x)
          if (x0 + x < 175 && y0 + y < 174) {
            const from = (y * tiles.width + source + x) * 4, to = ((y0 + y) * 175 + x0 + x) * 4;
            expected.set(tiles.data.subarray(from, from + 4), to);
          }
    }
  // The keys' outline around one column, if a key chose one since the last press.
  const outline = Tesselin.pictures[':/art/cursor.png'];
  const marked = [0, 1, 2, 3, 4, 5, 6, 7].filter(column => {
    const i = (6 * 175 + 20 * column + 16) * 4;  // the middle of its top side
    return [0, 1, 2].every(c => shown[i + c] === outline.data[c]);
  });
  if (marked.length > 1) return 'the outline around ' + marked.length + ' columns';
  for (const column of marked)
    for (let y = 0; y < outline.height; ++y)
      for (let x = 0; x < outline.width; ++x)
        if (x < 2 || x >= outline.width - 2 || y < 2 || y >= outline.height - 2) {
          const from = (y * outline.width + x) * 4, to = ((6 + y) * 175 + 20 * column + 6 + x) * 4;
          expected.set(outline.data.subarray(from, from + 4), to);
        }
  for (let i = 0; i < 175 * 174; ++i)
    for (let c = 0; c < 3; ++c)
      if (shown[i * 4 + c] !== expected[i * 4 + c])
        return 'board pixel ' + (i % 175) + ',' + Math.floor(i / 175) + ' differs from the engine\\'s cells';
  return null;
})()"""

CLIENT = """(() => {
  const main = document.querySelector('.window.framed:not([hidden]) .client');
  if (!main) return null;
  const r = main.getBoundingClientRect();
  return [r.left, r.top, r.width / 195];
})()"""

# Each bar item and its items in turn, as [caption, [x, y]] of the open menu.
MENU_ITEMS = """((bar) => {
  const item = [...document.querySelectorAll('.window.framed .menubar > .item')][bar];
  if (!item) return null;
  const centre = (e) => { const r = e.querySelector('.label').getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; };
  const open = [...document.querySelectorAll('.item.open > .menu')].pop();
  const entries = open ? [...open.children].filter(e => e.classList.contains('item')) : [];
  return {bar: centre(item), items: entries.map(e => [e.dataset.caption, centre(e), e.classList.contains('branch')])};
})"""

ABOUT = """(() => {
  const w = [...document.querySelectorAll('.window')].find(e => !e.classList.contains('framed') && !e.hidden);
  if (!w) return null;
  const r = w.getBoundingClientRect();
  return [r.left, r.top, r.width, r.height];
})()"""


class Soak:
    def __init__(self, b, url, rng):
        self.b, self.url, self.rng = b, url, rng
        self.lives = []  # per page life: events, heap after warm-up, heap at its end
        self.events = 0
        self.closes = 0
        self.start()

    def start(self):
        self.b.open(self.url + "?nosw")
        self.b.wait_for("document.querySelector('.window.framed:not([hidden]) .client') !== null")
        self.life = {"events": 0, "warm": None}
        self.lives.append(self.life)

    def heap(self):
        """The wasm memory's size and the bytes the program holds on its heap in it."""
        return self.b.evaluate("[wasmMemory.buffer.byteLength, Module._tesselin_heap_in_use()]")

    def ended(self):
        return self.b.evaluate("(() => { const e = document.getElementById('ended'); return e.hidden ? null : e.dataset.status; })()")

    # ---- the events ----
    def press(self):
        client = self.b.evaluate(CLIENT)
        if client is None:
            return
        left, top, unit = client
        # On and off the board, on the banner's place, and beyond the client area.
        x = left + self.rng.uniform(-20, 215) * unit
        y = top + self.rng.uniform(-45, 330) * unit
        button = self.rng.choice(["left", "left", "left", "right", "middle"])
        clicks = 2 if self.rng.random() < 0.1 else 1
        if self.rng.random() < 0.1:
            # Pressed here, released elsewhere: no Click.
            self.b.press(x, y, button, clicks)
            self.b.release(x + self.rng.uniform(-40, 40), y + self.rng.uniform(-40, 40), button, clicks)
        else:
            self.b.click(x, y, button, clicks)

    def menu_by_mouse(self):
        bar = self.rng.randrange(3)
        menu = self.b.evaluate(MENU_ITEMS + f"({bar})")
        if menu is None:
            return
        self.b.click(*menu["bar"])
        depth = 0
        while depth < 3:
            menu = self.b.evaluate(MENU_ITEMS + f"({bar})")
            choices = [entry for entry in menu["items"] if entry[0] != "ゲーム終了(&X)" or self.rng.random() < 0.005]
            if not choices or self.rng.random() < 0.05:
                # Closed again by a press elsewhere, or by the bar item itself.
                self.b.click(*menu["bar"])
                return
            caption, (x, y), branch = self.rng.choice(choices)
            self.b.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
            self.b.click(x, y)
            if not branch:
                return
            depth += 1

    def menu_by_keyboard(self):
        # Alt alone or F10 gives the menu bar the keyboard; the arrows walk it, Enter
        # chooses, Escape steps back. The end is chosen seldom, as by mouse.
        if self.rng.random() < 0.5:
            self.b.key("Alt", "AltLeft", vk=18)
        else:
            self.b.key("F10", "F10", vk=121)
        codes = {"ArrowDown": 40, "ArrowUp": 38, "ArrowLeft": 37, "ArrowRight": 39, "Escape": 27, "Enter": 13}
        for _ in range(self.rng.randrange(1, 7)):
            key = self.rng.choice(["ArrowDown", "ArrowDown", "ArrowUp", "ArrowLeft", "ArrowRight", "Escape", "Enter"])
            if key == "Enter" and self.b.evaluate("(document.activeElement.dataset || {}).caption") == "ゲーム終了(&X)" \
                    and self.rng.random() >= 0.005:
                key = "Escape"
            self.b.key(key, key, vk=codes[key])
            if key == "Enter":
                break
        for _ in range(3):
            self.b.key("Escape", "Escape", vk=27)

    def about(self):
        rect = self.b.evaluate(ABOUT)
        if rect is None:
            return
        left, top, width, height = rect
        self.b.click(left + self.rng.uniform(0, width), top + self.rng.uniform(0, height),
                     self.rng.choice(["left", "right", "middle"]))

    def close_request(self):
        x, y = self.b.evaluate("(() => { const c = document.querySelector('.window.framed:not(.messagebox) .close');"
                               " if (!c) return [0, 0]; const r = c.getBoundingClientRect(); return [r.left + 3, r.top + 3]; })()")
        self.b.click(x, y)
        self.closes += 1

    def one(self):
        roll = self.rng.random()
        if roll < 0.55:
            self.press()
        elif roll < 0.75:
            self.menu_by_mouse()
        elif roll < 0.88:
            self.menu_by_keyboard()
        elif roll < 0.9995:
            self.about()
        else:
            self.close_request()
        self.events += 1
        self.life["events"] += 1

    def check(self):
        """After a burst: an ended program is started anew, a living one checked."""
        status = self.ended()
        if status is not None:
            if status != "0":
                raise AssertionError(f"the program ended with status {status} after {self.events} events")
            self.start()
            return
        difference = self.b.evaluate(BOARD_CHECK)
        if difference:
            raise AssertionError(f"after {self.events} events: {difference}")
        thrown = [e for e in self.b.events if e.get("method") == "Runtime.exceptionThrown"]
        if thrown:
            raise AssertionError(f"after {self.events} events, an exception: {thrown[0]}")
        self.b.events.clear()
        # The heap is compared with nothing open but the main window, as it was
        # after the warm-up: the about window and its pictures are the program's
        # while they are shown.
        if self.b.evaluate(ABOUT) is not None:
            return
        heap = self.heap()
        if self.life["warm"] is None and self.life["events"] >= WARM_UP:
            self.life["warm"] = heap
        if self.life["warm"] is not None:
            self.life["end"] = heap
            self.life["most"] = max(self.life.get("most", heap), heap)


def main():
    site, program = sys.argv[1], sys.argv[2]
    rng = random.Random(SEED)
    started = time.time()
    with tempfile.TemporaryDirectory(prefix="tesselin-soak-") as folder, browser.serve(folder) as url, \
            browser.Browser(1) as b:
        shutil.copytree(site, folder, dirs_exist_ok=True)
        for name in ("Tesselin.js", "Tesselin.wasm"):
            shutil.copyfile(os.path.join(program, name), os.path.join(folder, name))
        soak = Soak(b, url, rng)
        while soak.events < EVENTS:
            for _ in range(BURST):
                soak.one()
            soak.check()
    warmed = [life for life in soak.lives if life["warm"] is not None]
    # Flat: the memory never grew, and the heap in use never rose above what it was
    # after the warm-up.
    grown = [life for life in warmed if life["most"][0] != life["warm"][0] or life["most"][1] > life["warm"][1]]
    print(f"{soak.events} events in {time.time() - started:.0f} s from seed {SEED}, {len(soak.lives)} page lives"
          f" ({soak.closes} close requests)")
    for life in warmed:
        print(f"  a life of {life['events']} events: wasm memory {life['warm'][0]} bytes after warm-up,"
              f" {life['most'][0]} at most; heap in use {life['warm'][1]} bytes after warm-up,"
              f" {life['most'][1]} at most, {life['end'][1]} at the end")
    if grown:
        print("FAIL: the wasm heap grew after warm-up")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
