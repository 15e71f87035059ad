# SPDX-License-Identifier: MIT
"""The site as a player meets it, in the browser engine that TESSELIN_BROWSER names
(chromium, firefox or webkit; see browser.py): real presses, the screen read back
from screenshots and compared pixel for pixel with the pictures, the menus by mouse
and keyboard, the about window, the program's end, a site without its engine, and
the site reloaded offline. A check that an engine cannot make is skipped there, with
the reason.

    TESSELIN_BROWSER=ENGINE site_test.py SITE_FOLDER ART_FOLDER [unittest arguments]
"""

import hashlib
import math
import os
import re
import shutil
import struct
import sys
import tempfile
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import png  # noqa: E402

SITE = ART = None

BOARD = (10, 22, 175, 174)  # Main_PB in the client area
BOARD_BACK = (255, 231, 228)
BANNER = (17, 80, 159, 66)  # Img_Res in the client area
MARK = (19, 26, 16)  # the winner's mark in the banner
PITCH, TILE, MARGIN = 20, 22, 5
TILE_X = {"empty": 0, "circle": 22, "cross": 44}


def expected_board(stones):
    """The board surface as the game draws it: the back colour, then each cell's tile
    row by row from the top, each row from the left."""
    tiles = png.load(os.path.join(ART, "tiles.png"))
    width, height = BOARD[2], BOARD[3]
    image = [[BOARD_BACK] * width for _ in range(height)]
    for row in range(8):
        for column in range(8):
            source = TILE_X[stones.get((column, row), "empty")]
            x0, y0 = PITCH * column + 1 + MARGIN, PITCH * row + 1 + MARGIN
            for y in range(TILE):
                for x in range(TILE):
                    if x0 + x < width and y0 + y < height:
                        image[y0 + y][x0 + x] = tiles[y][source + x]
    return image


class Site(unittest.TestCase):
    ratio = 1.0
    folder = None  # the site's folder, SITE unless a test serves another
    headers = None  # added to the server's responses

    def setUp(self):
        self.server = browser.serve(self.folder or SITE, self.headers)
        self.url = self.server.__enter__()
        self.browser = browser.Browser(self.ratio)
        self.addCleanup(lambda: self.browser.close())
        self.addCleanup(self.server.__exit__, None, None, None)

    def start(self):
        self.browser.open(self.url)
        self.browser.wait_for("document.querySelector('.window.framed:not([hidden]) .client') !== null")

    def wait_for_worker(self):
        """Until the service worker is active and controls the page: it claims the
        page that registered it once it activates, or the page is loaded again."""
        b = self.browser
        b.wait_for("navigator.serviceWorker.ready.then(() => true)", timeout=60)
        if not b.evaluate("navigator.serviceWorker.controller !== null"):
            self.start()
        b.wait_for("navigator.serviceWorker.controller !== null", timeout=30)

    # ---- where things are ----
    def client(self):
        """The main window's client area: its corner in CSS pixels, CSS pixels per game pixel."""
        return self.browser.evaluate("""(() => {
          const r = document.querySelector('.window.framed .client').getBoundingClientRect();
          return [r.left, r.top, r.width / 195];
        })()""")

    def point(self, x, y):
        left, top, unit = self.client()
        return left + (x + 0.5) * unit, top + (y + 0.5) * unit

    def cell_point(self, column, row):
        return self.point(BOARD[0] + MARGIN + PITCH * column + 10, BOARD[1] + MARGIN + PITCH * row + 10)

    def press_cell(self, column, row, button="left"):
        x, y = self.cell_point(column, row)
        self.browser.click(x, y, button)

    def menu(self, *captions):
        """Chooses by mouse: each caption's item in turn, from the menu bar down."""
        for caption in captions:
            x, y = self.browser.evaluate(f"""(() => {{
              const item = [...document.querySelectorAll('.window.framed .item')]
                .find(e => e.querySelector('.label').textContent === {caption!r});
              const r = item.querySelector('.label').getBoundingClientRect();
              return [r.left + r.width / 2, r.top + r.height / 2];
            }})()""")
            self.browser.move(x, y)
            self.browser.click(x, y)

    def checked(self, caption):
        return self.browser.evaluate(f"""[...document.querySelectorAll('.item')]
          .find(e => e.querySelector('.label').textContent === {caption!r}).getAttribute('aria-checked')""")

    # ---- the screen ----
    def screen(self):
        return png.read(self.browser.screenshot())

    def game_pixels(self, screen, x, y, width, height):
        """Rows of the client area's game pixels, each read from the top-left device
        pixel of its square after checking that the whole square has its colour."""
        left, top, unit = self.client()
        scale = round(unit * self.browser.ratio)
        ox, oy = round(left * self.browser.ratio), round(top * self.browser.ratio)
        rows = []
        for gy in range(y, y + height):
            row = []
            for gx in range(x, x + width):
                colour = screen[oy + gy * scale][ox + gx * scale]
                for dy in range(scale):
                    for dx in range(scale):
                        if screen[oy + gy * scale + dy][ox + gx * scale + dx] != colour:
                            raise AssertionError(f"game pixel ({gx}, {gy}) is not one colour on the screen")
                row.append(colour)
            rows.append(row)
        return rows

    def assertBoard(self, stones):
        shown = self.game_pixels(self.screen(), *BOARD)
        wanted = expected_board(stones)
        for y in range(BOARD[3]):
            if shown[y] != wanted[y]:
                x = next(i for i in range(BOARD[2]) if shown[y][i] != wanted[y][i])
                self.fail(f"board pixel ({x}, {y}) is {shown[y][x]}, not {wanted[y][x]}")

    def wait_ended(self):
        """The status that the page says the program ended with, once it says so."""
        return self.browser.wait_for(
            "(() => { const e = document.getElementById('ended'); return e.hidden ? null : e.dataset.status; })()")

    def ended(self):
        return self.browser.evaluate(
            "(() => { const e = document.getElementById('ended'); return e.hidden ? null : e.dataset.status; })()")


def composite(stones=None):
    """The client area as the game draws it, by game pixel: the background, and the
    board surface over it."""
    image = [list(row) for row in png.load(os.path.join(ART, "background.png"))]
    board = expected_board(stones or {})
    x0, y0, w, h = BOARD
    for y in range(h):
        image[y0 + y][x0:x0 + w] = board[y]
    return image


# The screen scales to check: the common ones of laptops and phones, whole and not.
RATIOS = (1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.625, 3.0, 3.5)


class Pictures(Site):
    def check_every_device_pixel(self, screen, picture, unit=None):
        """Every device pixel of the client area shows one picture pixel's colour,
        one of those that lie under it: never a blend of two. A canvas's edge may
        land half a device pixel either way, so those within half a device pixel
        count as under it."""
        left, top, u = self.client()
        unit = unit or u
        r = self.browser.ratio
        # The device pixels wholly inside the client area: the window's border may
        # take those that it shares.
        x0, y0 = math.ceil(left * r - 1e-3), math.ceil(top * r - 1e-3)
        x1, y1 = math.floor((left + 195 * unit) * r + 1e-3), math.floor((top + 312 * unit) * r + 1e-3)
        reach = 0.5 / (r * unit)

        def under(d, start, size):
            a = (d / r - start) / unit - reach
            b = ((d + 1) / r - start) / unit + reach
            return range(max(0, int(a)), min(size, int(b) + 1))

        columns = [under(x, left, 195) for x in range(x0, x1)]
        for y in range(y0, y1):
            rows = under(y, top, 312)
            line = screen[y]
            for i, x in enumerate(range(x0, x1)):
                colour = line[x]
                if not any(picture[gy][gx] == colour for gy in rows for gx in columns[i]):
                    self.fail(f"device pixel ({x - x0}, {y - y0}) of the client area shows {colour},"
                              f" no picture pixel under it")

    def test_crisp_and_of_its_size_at_each_ratio(self):
        picture = composite()
        for ratio in RATIOS:
            with self.subTest(ratio=ratio):
                self.browser.close()
                self.ratio = ratio
                self.browser = browser.Browser(ratio, 220, 380)
                self.start()
                left, top, unit = self.client()
                # The size of the desktop programs at this scale, as the page's text.
                self.assertAlmostEqual(unit, 1, delta=0.02)
                height = self.browser.evaluate("document.querySelector('.window.framed .client').getBoundingClientRect().height")
                self.assertAlmostEqual(height, 312, delta=312 * 0.02)
                self.check_every_device_pixel(self.screen(), picture)

    def test_press_counts_on_the_pixel_shown(self):
        # Picture pixel 23 of the board is column 0's, 25 column 1's: the device
        # pixels on either side of the cells' border play in the column they show.
        for ratio in (1.75, 2.625, 3.5):
            with self.subTest(ratio=ratio):
                self.browser.close()
                self.ratio = ratio
                self.browser = browser.Browser(ratio)
                self.start()
                self.menu("ゲーム設定", "ゲームモード", "2Pモード")
                for column, (shown, last) in enumerate(((23, True), (25, False))):
                    x = self.browser.evaluate(f"""(() => {{
                      const view = Object.values(Tesselin.surfaces).find(s => s.width === 175).view;
                      const r = view.canvas.getBoundingClientRect();
                      const devices = [...Array(view.deviceWidth).keys()]
                        .filter(d => Math.floor((d + 0.5) * 175 / view.deviceWidth) === {shown});
                      const d = devices[{'devices.length - 1' if last else '0'}];
                      return r.left + (d + 0.5) * r.width / view.deviceWidth;
                    }})()""")
                    _, y = self.cell_point(0, 7)
                    self.browser.click(x, y)
                    self.assertEqual(self.stone_columns(), list(range(column + 1)))

    def stone_columns(self):
        """The columns with a stone on the bottom row, as the engine has them."""
        return self.browser.evaluate("""(() => {
          const engine = LDSO.loadedLibsByName['Gravcol.wasm'].module;
          const at = Module._malloc(8), columns = [];
          for (let c = 0; c < 8; ++c) {
            HEAP32[at >> 2] = c; HEAP32[(at >> 2) + 1] = 7;
            if (engine.getBordState(at, at + 4) !== 0) columns.push(c);
          }
          return columns;
        })()""")


class Phone(Site):
    """A touch screen: the window as large as the viewport takes, crisp, played by tap."""

    def open_phone(self, ratio, width, height):
        self.browser.close()
        self.ratio = ratio
        self.browser = browser.Browser(ratio, width, height, touch=True)
        self.start()

    def window_box(self):
        return self.browser.evaluate("""(() => {
          const r = document.querySelector('.window.framed').getBoundingClientRect();
          return [r.left, r.top, r.right, r.bottom, document.documentElement.scrollWidth, innerWidth];
        })()""")

    def test_fills_the_viewport_crisply_in_portrait_and_landscape(self):
        picture = composite()
        for ratio, width, height in ((2.625, 390, 844), (3.0, 390, 844), (1.75, 412, 915), (2.625, 844, 390)):
            with self.subTest(ratio=ratio, width=width, height=height):
                self.open_phone(ratio, width, height)
                left, top, unit = self.client()
                r = self.browser.ratio  # as the engine shows it (Firefox: 60 / 23 for 2.625)
                x0, y0, x1, y1, scroll, across = self.window_box()
                # Whole, with no scrolling across, and a scale that nothing larger would fit.
                self.assertGreaterEqual(x0, 0)
                self.assertLessEqual(x1, width + 0.01)
                self.assertLessEqual(y1, height + 0.01)
                self.assertEqual(scroll, across)
                grown = (unit + 1 / r) / unit
                self.assertTrue((x1 - x0) * grown > width or (y1 - y0) * grown > height)
                if width < height:
                    self.assertGreaterEqual(20 * unit, 32, "a cell of the board in CSS pixels")
                    # Whole device pixels to the game pixel where that fits: the
                    # client area's picture covers just so many device pixels.
                    whole = round(unit * r)
                    self.assertEqual(self.browser.evaluate(
                        "(() => { const v = document.querySelector('.window.framed .client canvas').tesselinView;"
                        " return [v.deviceWidth, v.deviceHeight]; })()"), [195 * whole, 312 * whole])
                self.check_every_device_pixel = Pictures.check_every_device_pixel.__get__(self)
                self.check_every_device_pixel(self.screen(), picture, unit)

    def test_played_and_the_menus_opened_by_tap(self):
        self.open_phone(2.625, 390, 844)
        b = self.browser
        for caption in ("ゲーム設定", "ゲームモード", "2Pモード"):
            x, y = b.evaluate(f"""(() => {{
              const item = [...document.querySelectorAll('.window.framed .item')]
                .find(e => e.querySelector('.label').textContent === {caption!r});
              const r = item.querySelector('.label').getBoundingClientRect();
              return [r.left + r.width / 2, r.top + r.height / 2];
            }})()""")
            b.tap(x, y)
        self.assertEqual(self.checked("2Pモード"), "true")
        self.assertTrue(b.evaluate("document.querySelector('.item.open') === null"))
        # Two quick taps on neighbouring cells are two moves, not a double-tap.
        for column in (0, 1):
            b.tap(*self.cell_point(column, 7))
        self.assertEqual(Pictures.stone_columns(self), [0, 1])
        self.assertAlmostEqual(b.evaluate("visualViewport.scale"), 1)


class Game(Site):
    def test_two_players_to_the_banner_and_a_new_game(self):
        self.start()
        self.menu("ゲーム設定", "ゲームモード", "2Pモード")
        self.assertEqual(self.checked("2Pモード"), "true")
        self.assertEqual(self.checked("1Pモード"), "false")
        stones = {}
        heights = [0] * 8
        # Every button plays: first player in column 0, second in column 1.
        for turn, button in enumerate(["left", "right", "middle", "left", "right", "middle", "left"]):
            column = turn % 2
            row = 7 - heights[column]
            self.press_cell(column, row, button)
            heights[column] += 1
            stones[(column, row)] = "circle" if turn % 2 == 0 else "cross"
        self.assertTrue(self.browser.evaluate("!document.querySelectorAll('.surface')[3].hidden"))
        banner = png.load(os.path.join(ART, "banner.png"))
        marks = png.load(os.path.join(ART, "marks.png"))
        shown = self.game_pixels(self.screen(), *BANNER)
        mx, my, size = MARK
        for y in range(BANNER[3]):
            for x in range(BANNER[2]):
                inside = mx <= x < mx + size and my <= y < my + size
                wanted = marks[y - my][x - mx] if inside else banner[y][x]
                self.assertEqual(shown[y][x], wanted, f"banner pixel ({x}, {y})")
        # A click on the banner starts a new game.
        x, y = self.point(BANNER[0] + 80, BANNER[1] + 60)
        self.browser.click(x, y)
        self.assertTrue(self.browser.evaluate("document.querySelectorAll('.surface')[3].hidden"))
        self.assertBoard({})

    def test_one_player_press_is_answered(self):
        self.start()
        self.press_cell(3, 7)
        # The computer's reply is drawn in the same event: two stones on the board.
        shown = self.game_pixels(self.screen(), *BOARD)
        differing = [(c, r) for c in range(8) for r in range(8)
                     if shown[MARGIN + 1 + PITCH * r + 5][MARGIN + 1 + PITCH * c + 5] != expected_board({})[MARGIN + 1 + PITCH * r + 5][MARGIN + 1 + PITCH * c + 5]]
        self.assertEqual(len(differing), 2, differing)

    def test_second_press_of_a_double_click_plays_only_where_it_is_a_press(self):
        # Two quick presses: the browser may count the second as a double-click's
        # wherever it lands; only the one whose presses lie together is one, as on
        # the desktops.
        for second, stones in (((0, 7), {(0, 7): "circle"}),
                               ((1, 7), {(0, 7): "circle", (1, 7): "cross"})):
            with self.subTest(second=second):
                self.start()
                self.menu("ゲーム設定", "ゲームモード", "2Pモード")
                self.browser.quick_clicks([self.cell_point(0, 7), self.cell_point(*second)])
                self.assertBoard(stones)

    def test_second_press_of_a_double_click_plays_nothing(self):
        self.start()
        self.menu("ゲーム設定", "ゲームモード", "2Pモード")
        x, y = self.cell_point(0, 7)
        self.browser.click(x, y)
        # The double-click's first press plays; its second would play on top.
        x, y = self.cell_point(1, 7)
        self.browser.double_click(x, y)
        self.assertBoard({(0, 7): "circle", (1, 7): "cross"})

    def test_press_that_closes_a_menu_plays_nothing(self):
        self.start()
        self.menu("ファイル")
        self.assertTrue(self.browser.evaluate("document.querySelector('.item.open') !== null"))
        self.press_cell(0, 7)
        self.assertTrue(self.browser.evaluate("document.querySelector('.item.open') === null"))
        self.assertBoard({})
        self.press_cell(0, 7)
        self.assertFalse(self.screen() is None)
        self.assertNotEqual(self.game_pixels(self.screen(), *BOARD), expected_board({}))

    def test_no_request_leaves_the_site(self):
        self.start()
        self.menu("ヘルプ", "ﾊﾞｰｼﾞｮﾝ情報")
        outside = self.browser.evaluate(
            "performance.getEntriesByType('resource').map(e => e.name).filter(n => !n.startsWith(location.origin))")
        self.assertEqual(outside, [])
        self.assertEqual(self.browser.evaluate("document.documentElement.lang"), "ja")

    def test_no_context_menu_on_the_board(self):
        self.start()
        self.browser.evaluate("window.menus = 0; document.addEventListener('contextmenu', e => { if (!e.defaultPrevented) ++window.menus; })")
        self.press_cell(0, 7, "right")
        self.assertEqual(self.browser.evaluate("window.menus"), 0)


class Menus(Site):
    def test_captions_separator_and_access_key(self):
        self.start()
        bar = self.browser.evaluate(
            "[...document.querySelectorAll('.menubar > .item > .label')].map(e => e.textContent)")
        self.assertEqual(bar, ["ファイル", "ゲーム設定", "ヘルプ"])
        file_menu = self.browser.evaluate("""[...document.querySelector('.menubar > .item > .menu').children]
          .map(e => e.classList.contains('separator') ? '-' : e.querySelector('.label').innerHTML)""")
        self.assertEqual(file_menu, ["新規ゲーム", "-", "ゲーム終了(<u>X</u>)"])
        self.assertEqual(self.checked("1Pモード"), "true")
        self.assertEqual(self.checked("弱い"), "true")
        self.assertEqual(self.browser.evaluate(
            "[...document.querySelectorAll('.item')].some(e => e.textContent.startsWith('ﾊﾞｰｼﾞｮﾝ情報'))"), True)
        # The menu bar keeps one line, and the client area its size below it.
        left, top, unit = self.client()
        self.assertAlmostEqual(unit * 195, self.browser.evaluate(
            "document.querySelector('.menubar').getBoundingClientRect().width"), delta=0.5)

    def test_keyboard_moves_and_chooses(self):
        self.start()
        b = self.browser
        b.key("Alt", "AltLeft", vk=18)
        self.assertEqual(b.evaluate("document.activeElement.querySelector('.label').textContent"), "ファイル")
        b.key("ArrowRight", vk=39)
        b.key("ArrowDown", vk=40)
        self.assertEqual(b.evaluate("document.activeElement.querySelector('.label').textContent"), "ゲームモード")
        b.key("ArrowDown", vk=40)
        b.key("ArrowRight", vk=39)
        b.key("ArrowDown", vk=40)
        b.key("ArrowDown", vk=40)
        self.assertEqual(b.evaluate("document.activeElement.querySelector('.label').textContent"), "強い")
        b.key("Enter", vk=13)
        self.assertEqual([self.checked(c) for c in ("弱い", "普通", "強い")], ["false", "false", "true"])
        self.assertTrue(b.evaluate("document.querySelector('.item.open') === null"))
        # Alt, then down into ファイル, then its access key X: the program ends.
        b.key("Alt", "AltLeft", vk=18)
        b.key("ArrowDown", vk=40)
        b.key("x", "KeyX", vk=88)
        self.assertEqual(b.wait_for("document.getElementById('ended').hidden ? null : document.getElementById('ended').dataset.status"), "0")

    def test_escape_closes_and_letter_without_key_does_nothing(self):
        self.start()
        b = self.browser
        b.key("Alt", "AltLeft", vk=18)
        b.key("ArrowDown", vk=40)
        self.assertTrue(b.evaluate("document.querySelector('.item.open') !== null"))
        b.key("q", "KeyQ", vk=81)
        self.assertIsNone(self.ended())
        b.key("Escape", vk=27)
        b.key("Escape", vk=27)
        self.assertTrue(b.evaluate("document.querySelector('.item.open') === null"))
        self.press_cell(0, 7)
        self.assertNotEqual(self.game_pixels(self.screen(), *BOARD), expected_board({}))


class About(Site):
    def about_rect(self):
        return self.browser.evaluate("""(() => {
          const w = [...document.querySelectorAll('.window')].filter(e => !e.classList.contains('framed') && !e.hidden);
          if (w.length !== 1) return null;
          const r = w[0].getBoundingClientRect(), m = document.querySelector('.window.framed').getBoundingClientRect();
          const u = document.querySelector('.window.framed .client').getBoundingClientRect().width / 195;
          return [(r.left - m.left) / u, (r.top - m.top) / u, r.width / u, r.height / u,
                  Number(getComputedStyle(w[0]).zIndex) > Number(getComputedStyle(document.querySelector('.window.framed')).zIndex)];
        })()""")

    def test_about_window_place_modality_and_close(self):
        self.start()
        for attempt in range(2):
            self.menu("ヘルプ", "ﾊﾞｰｼﾞｮﾝ情報")
            x, y, w, h, front = self.about_rect()
            self.assertEqual((round(x, 3), round(y, 3), round(w, 3), round(h, 3), front), (13, 72, 171, 150, True))
            self.assertTrue(self.browser.evaluate("document.querySelector('.window.framed').inert"))
            # The main window's menus and close box take nothing.
            self.menu("ファイル")
            self.assertTrue(self.browser.evaluate("document.querySelector('.item.open') === null"))
            bx, by = self.browser.evaluate(
                "(() => { const r = document.querySelector('.close').getBoundingClientRect(); return [r.left + 3, r.top + 3]; })()")
            self.browser.click(bx, by)
            self.assertIsNone(self.ended())
            # The about window's picture, exact.
            about = png.load(os.path.join(ART, "about.png"))
            left, top, unit = self.client()
            ax, ay = self.browser.evaluate("""(() => { const r = [...document.querySelectorAll('.window')]
              .find(e => !e.classList.contains('framed')).querySelector('.client').getBoundingClientRect();
              return [r.left, r.top]; })()""")
            screen = self.screen()
            scale = round(unit * self.browser.ratio)
            for py in range(0, 150, 7):
                for px in range(0, 171, 5):
                    self.assertEqual(screen[round(ay * self.browser.ratio) + py * scale][round(ax * self.browser.ratio) + px * scale],
                                     about[py][px], f"about pixel ({px}, {py})")
            # Any button closes it.
            self.browser.click(ax + 40, ay + 40, ["right", "middle"][attempt])
            self.assertIsNone(self.about_rect())
            self.assertFalse(self.browser.evaluate("document.querySelector('.window.framed').inert"))
        self.press_cell(0, 7)
        self.assertNotEqual(self.game_pixels(self.screen(), *BOARD), expected_board({}))

    def test_about_window_follows_a_moved_main_window(self):
        self.start()
        bar = self.browser.evaluate(
            "(() => { const r = document.querySelector('.titlebar .caption').getBoundingClientRect(); return [r.left + 5, r.top + 5]; })()")
        b = self.browser
        b.move(*bar)
        b.press(*bar)
        b.move(bar[0] + 30, bar[1] + 20, buttons=1)
        b.release(bar[0] + 30, bar[1] + 20)
        self.menu("ヘルプ", "ﾊﾞｰｼﾞｮﾝ情報")
        x, y = self.about_rect()[:2]
        self.assertEqual((round(x, 3), round(y, 3)), (13, 72))


class End(Site):
    def test_end_from_the_menu_then_start_again(self):
        self.start()
        self.menu("ファイル", "ゲーム終了(X)")
        self.assertEqual(self.wait_ended(), "0")
        self.assertEqual(self.browser.evaluate("document.querySelectorAll('.window').length"), 0)
        x, y = self.browser.evaluate(
            "(() => { const r = document.querySelector('#ended button').getBoundingClientRect(); return [r.left + 5, r.top + 5]; })()")
        self.browser.click(x, y)
        time.sleep(0.3)
        self.start()
        self.assertIsNone(self.ended())

    def test_close_box_ends_the_program(self):
        self.start()
        self.press_cell(0, 7)
        x, y = self.browser.evaluate(
            "(() => { const r = document.querySelector('.close').getBoundingClientRect(); return [r.left + 3, r.top + 3]; })()")
        self.browser.click(x, y)
        self.assertEqual(self.wait_ended(), "0")


class WithoutEngine(Site):
    """No engine, or one that the program can't bind: the library error at the load."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tesselin-site-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        shutil.copytree(SITE, self.folder, dirs_exist_ok=True)
        os.remove(os.path.join(self.folder, "Gravcol.wasm"))
        super().setUp()

    def test_error_box_then_status_one(self):
        self.expect_library_error("Run-time error 48:\nCannot load library Gravcol (")

    def test_an_engine_that_imports_what_the_program_lacks_is_refused_at_the_load(self):
        shutil.copyfile(os.environ["TESSELIN_UNBOUND_ENGINE"], os.path.join(self.folder, "Gravcol.wasm"))
        self.expect_library_error("Run-time error 48:\nCannot load library Gravcol ("
                                  "Could not load dynamic lib: Gravcol.wasm: undefined symbol: tesselin_nowhere)")

    def expect_library_error(self, start):
        b = self.browser
        b.open(self.url)
        b.wait_for("document.getElementById('error-box') !== null")
        self.assertEqual(b.evaluate("document.querySelector('#error-box .caption').textContent"), "Tesselin")
        text = b.evaluate("document.getElementById('error-text').textContent")
        self.assertTrue(text.startswith(start), text)
        self.assertNotIn("\n", text[len("Run-time error 48:\n"):])
        # No board: the main window was never shown. A screenshot returns, as no
        # alert() blocks the page.
        self.assertEqual(b.evaluate("document.querySelectorAll('.window.framed:not(.messagebox):not([hidden])').length"), 0)
        self.assertTrue(self.screen())
        x, y = b.evaluate(
            "(() => { const r = document.querySelector('#error-box button').getBoundingClientRect(); return [r.left + 5, r.top + 5]; })()")
        b.click(x, y)
        self.assertEqual(self.wait_ended(), "1")
        self.assertIsNone(b.evaluate("document.getElementById('error-box')"))
        self.assertTrue(any("run-time error 48" in line and "Gravcol" in line for line in b.console()), b.console())


class Crash(Site):
    """An engine whose Think traps: the program ends at once and says so in one
    line, and the page takes no more events into it."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tesselin-site-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        shutil.copytree(SITE, self.folder, dirs_exist_ok=True)
        super().setUp()

    def trap_message(self):
        """What this engine calls a trap at unreachable: a one-function module that
        executes it, run in the page. The line names no code of the page's: WebKit's
        message ends in the JavaScript it was evaluating, which is left out."""
        return self.browser.evaluate("""(() => {
          const bytes = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
                                        7, 5, 1, 1, 102, 0, 0, 10, 5, 1, 3, 0, 0, 11]);
          try { new WebAssembly.Instance(new WebAssembly.Module(bytes)).exports.f(); }
          catch (e) { return e.name + ': ' + e.message.split(" (evaluating '")[0]; }
        })()""")

    def serve_engine(self, variable):
        shutil.copyfile(os.environ[variable], os.path.join(self.folder, "Gravcol.wasm"))

    def test_trap_in_think_ends_the_program_with_one_line(self):
        b = self.browser
        self.serve_engine("TESSELIN_TRAPPING_THINK")
        self.start()
        x, y = self.cell_point(3, 7)
        self.press_cell(3, 7)  # one player: the computer's answer is Think's
        self.assertEqual(self.wait_ended(), "1")
        line = f"Tesselin: the library Gravcol crashed in Think ({self.trap_message()})"
        self.assertEqual(b.evaluate("document.querySelector('#ended .crash').textContent"), line)
        self.assertFalse(b.evaluate("document.querySelector('#ended .crash').hidden"))
        self.assertEqual(b.evaluate("document.querySelectorAll('.window').length"), 0)
        # Nothing reaches the program any more, and nothing more goes wrong.
        b.click(x, y)
        b.key("g", "KeyG", modifiers=browser.ALT)
        self.assertEqual(b.evaluate("document.querySelector('#ended .crash').textContent"), line)
        self.assertIn(line, b.console())
        self.assertEqual(b.exceptions(), [])

    def test_trap_before_the_first_frame_ends_the_program_with_one_line(self):
        b = self.browser
        self.serve_engine("TESSELIN_TRAPPING_INITBORD")
        b.open(self.url)
        self.assertEqual(self.wait_ended(), "1")
        line = f"Tesselin: the library Gravcol crashed in initBord ({self.trap_message()})"
        self.assertEqual(b.evaluate("document.querySelector('#ended .crash').textContent"), line)
        self.assertEqual(b.evaluate("document.querySelectorAll('.window').length"), 0)
        self.assertIn(line, b.console())


class Access(Site):
    """What a screen reader finds, and the game played by real key presses: the
    page's ARIA read from the DOM in every engine, Chromium's own accessibility tree
    through the DevTools protocol, and axe-core's rules wherever it can be run."""

    # The roles and names that the page gives, as the DOM holds them.
    ARIA = """(() => {
      const cells = [...document.querySelectorAll('[role=grid] [role=gridcell]')];
      return {
        headings: [...document.querySelectorAll('h1, h2, h3, h4, h5, h6, [role=heading]')].map(h => h.textContent.trim()),
        mains: document.querySelectorAll('main, [role=main]').length,
        grids: [...document.querySelectorAll('[role=grid]')].map(g => g.getAttribute('aria-label')),
        cells: cells.map(c => c.getAttribute('aria-label')),
        tabbable: cells.filter(c => c.tabIndex === 0).map(c => c.getAttribute('aria-label')),
        live: [...document.querySelectorAll('[aria-live]')].map(r => [r.getAttribute('role'), r.getAttribute('aria-live')]),
        said: (document.getElementById('announcements') || {}).textContent || '',
      };
    })()"""

    def aria(self):
        return self.browser.evaluate(self.ARIA)

    def play_fourth_column_by_keys(self):
        self.browser.key("4", "Digit4")
        self.browser.key("Enter", "Enter", vk=13)
        self.browser.wait_for("(document.getElementById('announcements') || {}).textContent?.includes('コンピューター')")

    def test_landmarks_grid_of_named_cells_and_announcements(self):
        self.start()
        page = self.aria()
        self.assertEqual(page["headings"], ["Tesselin"])
        self.assertEqual(page["mains"], 1)
        self.assertEqual(page["grids"], ["盤面"])
        self.assertEqual(len(page["cells"]), 64)
        self.assertEqual(len(set(page["cells"])), 64)
        self.assertIn("3列 8行 空き", page["cells"])
        # No pixel of it shows: the board is what a mouse player sees.
        self.assertBoard({})
        # Real keys: the fourth column, Enter; the computer answers.
        self.play_fourth_column_by_keys()
        page = self.aria()
        self.assertIn("4列 8行 ○", page["cells"])
        self.assertEqual(len([c for c in page["cells"] if c.endswith("×")]), 1)
        self.assertTrue(page["said"].startswith("あなた ○ 4列 8行。コンピューター × "), page["said"])
        self.assertEqual(page["live"], [["status", "polite"]])
        # The chosen column's landing cell is the one that Tab reaches.
        self.assertEqual(len(page["tabbable"]), 1)
        self.assertTrue(page["tabbable"][0].startswith("4列 "), page["tabbable"])

    def tree(self):
        """Chromium's accessibility tree as (role, name, node); skipped elsewhere."""
        self.browser.send("Accessibility.enable")
        nodes = self.browser.send("Accessibility.getFullAXTree")["nodes"]
        def value(node, key):
            return (node.get(key) or {}).get("value", "")
        return [(value(n, "role"), value(n, "name"), n) for n in nodes if not n.get("ignored")]

    def test_accessibility_tree_has_the_grid_and_the_live_region(self):
        self.start()
        tree = self.tree()
        self.assertEqual([name for role, name, _ in tree if role == "heading"], ["Tesselin"])
        self.assertEqual(len([1 for role, _, _ in tree if role == "main"]), 1)
        self.assertEqual([name for role, name, _ in tree if role == "grid"], ["盤面"])
        cells = [name for role, name, _ in tree if role == "gridcell"]
        self.assertEqual(len(set(cells)), 64)
        self.play_fourth_column_by_keys()
        tree = self.tree()
        self.assertIn("4列 8行 ○", [name for role, name, _ in tree if role == "gridcell"])
        self.assertEqual(len([1 for role, _, _ in tree if role == "status"]), 1)

    def axe(self):
        """The violations that axe-core finds on the page as it stands, by rule."""
        with open(os.environ["TESSELIN_AXE"], encoding="utf-8") as script:
            self.browser.evaluate(script.read() + "\n;null")
        if not self.browser.evaluate("typeof axe === 'object' && typeof axe.run === 'function'"):
            self.browser.unsupported("axe-core does not load by an evaluation")
        return self.browser.evaluate("""axe.run(document).then(r => r.violations.map(
          v => v.id + ': ' + v.help + ' (' + v.nodes.map(n => n.target.join(' ')).join(', ') + ')'))""")

    @unittest.skipUnless(os.environ.get("TESSELIN_AXE"), "axe-core is not at hand")
    def test_axe_core_finds_no_violation(self):
        self.start()
        self.assertEqual(self.axe(), [])
        self.play_fourth_column_by_keys()
        self.assertEqual(self.axe(), [])
        self.menu("ヘルプ", "ﾊﾞｰｼﾞｮﾝ情報")
        self.assertEqual(self.axe(), [])

    def test_about_window_is_described_and_closes_with_escape(self):
        self.start()
        self.menu("ヘルプ", "ﾊﾞｰｼﾞｮﾝ情報")
        described = self.browser.wait_for("""(() => {
          const about = [...document.querySelectorAll('.window')].filter(e => !e.classList.contains('framed'));
          if (about.length !== 1) return null;
          const by = document.getElementById(about[0].getAttribute('aria-describedby') || '');
          return [about[0].getAttribute('role'), by ? by.textContent : ''];
        })()""")
        self.assertEqual(described[0], "dialog")
        self.assertIn("たて・よこ・ななめ", described[1])
        if self.browser.name == "chromium":
            dialogs = [node for role, _, node in self.tree() if role == "dialog"]
            self.assertEqual(len(dialogs), 1)
            self.assertIn("たて・よこ・ななめ", (dialogs[0].get("description") or {}).get("value", ""))
        self.browser.key("Escape", "Escape", vk=27)
        self.browser.wait_for("[...document.querySelectorAll('.window')].filter(e => !e.classList.contains('framed')).length === 0")


class Offline(Site):
    def test_plays_offline_after_the_first_visit(self):
        self.start()
        self.wait_for_worker()
        self.start()
        self.server.__exit__(None, None, None)
        self.start()
        self.menu("ゲーム設定", "ゲームモード", "2Pモード")
        self.press_cell(0, 7)
        self.assertBoard({(0, 7): "circle"})


class FromDisk(Site):
    def test_opened_from_disk_plays_or_says_how_to_serve_it(self):
        b = self.browser
        b.open("file://" + os.path.join(os.path.abspath(SITE), "index.html"))
        state = b.wait_for("""(() => {
          if (document.querySelector('.window.framed:not([hidden]) .client')) return 'plays';
          const served = document.getElementById('served');
          return served && !served.hidden ? served.textContent : null;
        })()""")
        if state != "plays":
            self.assertIn("python3 -m http.server", state)
            self.assertNotIn("\n", state.strip())
            self.assertIsNone(self.ended())


def write_png(path, rows):
    """Rows of (red, green, blue) as an 8-bit RGB PNG file."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class Deploy(Site):
    """A new build put where the old one was: a returning visitor gets every file of
    it, and keeps playing it offline. The host lets the browser keep its files for
    an hour, as many hosts do for files that they take for static."""

    headers = {"Cache-Control": "max-age=3600"}

    MARKED = (100, 250)  # a background pixel that the new build changes
    CHANGED = (1, 2, 3)

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tesselin-site-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        shutil.copytree(SITE, self.folder, dirs_exist_ok=True)
        super().setUp()

    def rebuild(self):
        """A picture changed and a byte more in each .wasm (a custom section), and the
        worker's list of hashes written anew, as the build writes it."""
        path = os.path.join(self.folder, "art", "background.png")
        rows = png.load(path)
        x, y = self.MARKED
        rows[y][x] = self.CHANGED
        write_png(path, rows)
        for name in ("Tesselin.wasm", "Gravcol.wasm"):
            with open(os.path.join(self.folder, name), "ab") as f:
                f.write(b"\0\x08\x06deploy\x02")
        worker = os.path.join(self.folder, "service-worker.js")
        with open(worker) as f:
            text = f.read()

        def digest(match):
            file = "index.html" if match.group(1) == "./" else match.group(1)
            with open(os.path.join(self.folder, file), "rb") as f:
                return f"'{match.group(1)}': '{hashlib.sha256(f.read()).hexdigest()}'"
        text = re.sub(r"'([^']+)': '[0-9a-f]{64}'", digest, text)
        text = re.sub(r"const SET = 'tesselin-[0-9a-f]+'", "const SET = 'tesselin-0123456789abcdef'", text)
        with open(worker, "w") as f:
            f.write(text)

    def assertNewBuild(self):
        b = self.browser
        x, y = self.MARKED
        self.assertEqual(b.evaluate(f"[...Tesselin.pictures[':/art/background.png'].data.slice(({y} * 195 + {x}) * 4, ({y} * 195 + {x}) * 4 + 3)]"),
                         list(self.CHANGED))
        self.assertEqual(b.evaluate("""Tesselin.started.program.then(m => [...new Uint8Array(WebAssembly.Module.customSections(m, 'deploy')[0])])"""), [2])
        self.assertEqual(b.evaluate("""[...new Uint8Array(WebAssembly.Module.customSections(Tesselin.engineModule.module, 'deploy')[0])]"""), [2])
        shown = self.game_pixels(self.screen(), x, y, 1, 1)
        self.assertEqual(shown[0][0], self.CHANGED)

    def test_returning_visitor_gets_the_new_build_whole_and_offline(self):
        b = self.browser
        self.start()
        self.wait_for_worker()
        old = b.wait_for("caches.keys().then(k => k.length === 1 && k[0])")
        self.rebuild()
        self.start()
        self.assertNewBuild()
        # The new set replaces the old one, and offline the page is the new build.
        b.wait_for("caches.keys().then(k => k.length === 1 && k[0] === 'tesselin-0123456789abcdef')", timeout=30)
        self.assertNotEqual(old, "tesselin-0123456789abcdef")
        self.server.__exit__(None, None, None)
        self.start()
        self.assertNewBuild()
        self.menu("ゲーム設定", "ゲームモード", "2Pモード")
        self.press_cell(0, 7)
        self.assertEqual(Pictures.stone_columns(self), [0])


if __name__ == "__main__":
    SITE, ART = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
