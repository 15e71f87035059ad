#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draws every picture of Tesselin from code and writes the PNGs beside this script,
and beside each picture that a program shows (all but the icon's) the same pixels
as an uncompressed BMP, which the Windows program decodes without any library.

    /usr/bin/python3 game/art/generate.py [--out DIR]

Needs Debian's python3-pil and two font packages: xfonts-mplus (the M+ bitmap
fonts, 10 and 12 dots, for all Japanese text, drawn pixel for pixel so that it stays
crisp at these sizes) and fonts-urw-base35 (URW Gothic Demi, for the large Latin
title of the about picture). The output depends on nothing else: the same fonts give
the same bytes.

Curves are drawn at eight times the size and boxed down, which gives them soft edges;
the regions that the program copies from or draws onto are painted afterwards in
their exact colours, and the text is set last, one bitmap glyph at a time.
"""

import argparse
import gzip
import os
import struct

from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
X11_FONTS = '/usr/share/fonts/X11/misc'
TITLE_FONT = '/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf'

# ---------------------------------------------------------------------------
# Palette. The first group are colours the program or its layout relies on.
NEAR_WHITE = (247, 255, 255)    # mark strip ground, banner bubble and blank square
BAND_PINK = (255, 162, 165)     # background bands, top and bottom
BOARD_SALMON = (255, 162, 148)  # the square the board surface sits on
BANNER_FRAME = (255, 154, 140)  # banner's outer frame line
ABOUT_GROUND = (254, 126, 130)  # about picture ground
BOARD_PINK = (255, 231, 228)    # the board surface's own background colour

WHITE = (255, 255, 255)
TILE_FRAME = (255, 140, 152)    # grid lines between the cells
GREEN_FIELD = (206, 246, 196)
YELLOW_FIELD = (255, 246, 150)
GREY_FIELD = (212, 212, 212)
GREY_MARK = (150, 150, 150)
MARK = (250, 110, 104)          # the circle and the cross
KEY_CURSOR = (36, 88, 200)      # the outline of the column that the keys chose
CREAM = (255, 243, 214)
BUBBLE_LINE = (255, 140, 152)
TEXT_SALMON = (245, 104, 100)
CAP = (255, 128, 158)
CAP_SPOT = (232, 86, 124)
CAP_LINE = (206, 72, 104)
CAP_SHINE = (255, 196, 210)
FACE_LINE = (226, 168, 168)
FACE_SHADE = (252, 232, 234)
EYE = (84, 46, 58)
CHEEK = (255, 184, 190)
SKY_TOP = (176, 224, 255)
SKY_LOW = (224, 244, 255)
CLOUD = (255, 255, 255)
GRASS = (150, 218, 112)
GRASS_DARK = (118, 196, 92)
LEAVES = (110, 196, 112)
LEAVES_DARK = (82, 170, 96)
TRUNK = (176, 122, 86)
LEAVES_LIGHT = (150, 220, 140)
FLOWER_YELLOW = (255, 232, 110)
FLOWER_PINK = (255, 170, 190)
FLOWER_HEART = (255, 200, 90)
ICON_GROUND = (255, 206, 212)
ABOUT_SHADOW = (226, 92, 104)
ICON_FACE_LINE = (214, 140, 146)

S = 8  # drawing scale before boxing down


# ---------------------------------------------------------------------------
# Bitmap fonts: a reader for X11 PCF files (the M+ fonts ship only as PCF).

class PcfFont:
    METRICS, BITMAPS, ENCODINGS = 1 << 2, 1 << 3, 1 << 5

    def __init__(self, name):
        with gzip.open(os.path.join(X11_FONTS, name + '.pcf.gz')) as f:
            self.data = f.read()
        if self.data[:4] != b'\x01fcp':
            raise ValueError(name + ' is not a PCF font')
        (count,) = struct.unpack_from('<i', self.data, 4)
        tables = {}
        for i in range(count):
            kind, _, _, offset = struct.unpack_from('<iiii', self.data, 8 + 16 * i)
            tables[kind] = offset
        self.metrics = self._read_metrics(tables[self.METRICS])
        self.bitmaps = self._read_bitmaps(tables[self.BITMAPS])
        self.encoding = self._read_encodings(tables[self.ENCODINGS])

    def _format(self, offset):
        (fmt,) = struct.unpack_from('<i', self.data, offset)
        return fmt, ('>' if fmt & 4 else '<')

    def _read_metrics(self, offset):
        fmt, order = self._format(offset)
        if fmt & 0x100:  # compressed: five unsigned bytes biased by 0x80
            (n,) = struct.unpack_from(order + 'h', self.data, offset + 4)
            start = offset + 6
            return [tuple(b - 0x80 for b in self.data[start + 5 * i:start + 5 * i + 5])
                    for i in range(n)]
        (n,) = struct.unpack_from(order + 'i', self.data, offset + 4)
        return [struct.unpack_from(order + '5h', self.data, offset + 8 + 12 * i)
                for i in range(n)]

    def _read_bitmaps(self, offset):
        fmt, order = self._format(offset)
        if (fmt >> 4) & 3:
            raise ValueError('PCF scan units other than bytes are not supported')
        (n,) = struct.unpack_from(order + 'i', self.data, offset + 4)
        starts = struct.unpack_from(order + '%di' % n, self.data, offset + 8)
        base = offset + 8 + 4 * n + 16
        pad = 1 << (fmt & 3)
        msb_first = bool(fmt & 8)
        glyphs = []
        for start, (left, right, _, ascent, descent) in zip(starts, self.metrics):
            width = right - left
            stride = ((width + 7) // 8 + pad - 1) // pad * pad
            rows = []
            for y in range(ascent + descent):
                row = self.data[base + start + y * stride:base + start + (y + 1) * stride]
                rows.append([(row[x // 8] >> ((7 - x % 8) if msb_first else x % 8)) & 1
                             for x in range(width)])
            glyphs.append(rows)
        return glyphs

    def _read_encodings(self, offset):
        _, order = self._format(offset)
        min2, max2, min1, max1, _ = struct.unpack_from(order + '5h', self.data, offset + 4)
        span = max2 - min2 + 1
        n = span * (max1 - min1 + 1)
        table = struct.unpack_from(order + '%dH' % n, self.data, offset + 14)
        return {((k // span + min1) << 8) | (k % span + min2): g
                for k, g in enumerate(table) if g != 0xFFFF}

    def glyph(self, code):
        """(left bearing, advance, ascent, rows) of the glyph with this code."""
        g = self.encoding[code]
        left, _, advance, ascent, _ = self.metrics[g]
        return left, advance, ascent, self.bitmaps[g]


class BitmapText:
    """M+ text at one size: full-width characters from the JIS X 0208 font, ASCII
    from its ISO 8859-1 companion."""

    def __init__(self, size, bold=False):
        weight = 'b' if bold else 'r'
        self.wide = PcfFont('mplus_j%d%s' % (size, weight))
        self.narrow = PcfFont('mplus_f%d%s' % (size, weight))
        self.ascent = max(m[3] for m in self.wide.metrics)

    def _glyph(self, ch):
        if ord(ch) < 0x80:
            return self.narrow.glyph(ord(ch))
        euc = ch.encode('euc_jp')
        return self.wide.glyph(((euc[0] & 0x7F) << 8) | (euc[1] & 0x7F))

    def width(self, text, spacing=0):
        return sum(self._glyph(ch)[1] for ch in text) + spacing * (len(text) - 1)

    def draw(self, img, x, top, text, colour, spacing=0):
        """Sets text with the top of its line box at row `top`; returns the end x."""
        px = img.load()
        for ch in text:
            left, advance, ascent, rows = self._glyph(ch)
            for dy, row in enumerate(rows):
                for dx, bit in enumerate(row):
                    if bit:
                        px[x + left + dx, top + self.ascent - ascent + dy] = colour
            x += advance + spacing
        return x - spacing


# ---------------------------------------------------------------------------
# Drawing at scale S. Coordinates are in output pixels; (x0, y0, x1, y1) are the
# edges of a box, so (0, 0, 2, 2) covers exactly the four top-left pixels.

class Canvas:
    def __init__(self, w, h, ground, mode='RGB'):
        self.w, self.h = w, h
        colour = ground if mode == 'RGB' else tuple(ground) + (255,) * (len(ground) == 3)
        self.im = Image.new(mode, (w * S, h * S), colour)
        self.d = ImageDraw.Draw(self.im)

    @staticmethod
    def box(b):
        x0, y0, x1, y1 = b
        return [round(x0 * S), round(y0 * S), round(x1 * S) - 1, round(y1 * S) - 1]

    def rect(self, b, fill):
        self.d.rectangle(self.box(b), fill=fill)

    def ellipse(self, b, fill, line=None, w=0.0):
        if line:
            self.d.ellipse(self.box(b), fill=line)
            b = (b[0] + w, b[1] + w, b[2] - w, b[3] - w)
        self.d.ellipse(self.box(b), fill=fill)

    def circle(self, cx, cy, r, fill, line=None, w=0.0):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill, line, w)

    def rrect(self, b, r, fill, line=None, w=0.0):
        if line:
            self.d.rounded_rectangle(self.box(b), radius=round(r * S), fill=line)
            b = (b[0] + w, b[1] + w, b[2] - w, b[3] - w)
            r = max(r - w, 0)
        self.d.rounded_rectangle(self.box(b), radius=round(r * S), fill=fill)

    def polygon(self, points, fill):
        self.d.polygon([(round(x * S), round(y * S)) for x, y in points], fill=fill)

    def stroke(self, points, w, fill):
        """A line through the points with round caps and joints."""
        pts = [(round(x * S), round(y * S)) for x, y in points]
        self.d.line(pts, fill=fill, width=round(w * S), joint='curve')
        r = w * S / 2
        for x, y in pts:
            self.d.ellipse([x - r, y - r, x + r - 1, y + r - 1], fill=fill)

    def arc(self, b, start, end, w, fill):
        self.d.arc(self.box(b), start, end, fill=fill, width=round(w * S))

    def layer(self):
        """A transparent layer of the same size, for shapes clipped by a mask."""
        return Canvas(self.w, self.h, (0, 0, 0, 0), 'RGBA')

    def paste(self, layer, mask=None):
        alpha = layer.im.getchannel('A')
        if mask is not None:
            alpha = Image.composite(alpha, Image.new('L', alpha.size, 0), mask.im.getchannel('A'))
        self.im.paste(layer.im.convert(self.im.mode), (0, 0), alpha)

    def result(self):
        return self.im.resize((self.w, self.h), Image.BOX)


def ring(c, cx, cy, r, w, colour, ground):
    c.circle(cx, cy, r, ground, colour, w)


def cross(c, cx, cy, h, w, colour):
    c.stroke([(cx - h, cy - h), (cx + h, cy + h)], w, colour)
    c.stroke([(cx - h, cy + h), (cx + h, cy - h)], w, colour)


# ---------------------------------------------------------------------------
# The mascot: a white face under a large pink cap with darker spots. Drawn in a
# design box of 90 x 96 units, placed at (x, y) and scaled by k.

def mascot(c, x, y, k, head_only=False, small=False):
    """small: for icons of a few dozen pixels, with bolder lines and larger eyes."""
    def p(u, v):
        return x + u * k, y + v * k

    def b(u0, v0, u1, v1):
        return p(u0, v0) + p(u1, v1)

    lw = max(1.6, 2.2 * k) if small else max(1.2, 1.6 * k)  # outline width in pixels
    face_line = ICON_FACE_LINE if small else FACE_LINE
    if not head_only:
        for u in (25, 51):  # feet
            c.ellipse(b(u, 84, u + 14, 96), WHITE, face_line, lw)
    # the face, shaded where the cap's rim hangs over it
    c.rrect(b(16, 40, 74, 92 if not head_only else 90), 22 * k, WHITE, face_line, lw)
    shade = c.layer()
    shade.ellipse(b(6, 36, 84, 62), FACE_SHADE + (255,))
    face = c.layer()
    face.rrect(b(16 + lw / k, 40, 74 - lw / k, 92), 22 * k, (0, 0, 0, 255))
    c.paste(shade, face)
    # eyes with a glint, cheeks, smile
    e = 1.3 if small else 1.0
    for u in (35, 55):
        c.ellipse(b(u - 3.2 * e, 64.5 - 4.5 * e, u + 3.2 * e, 64.5 + 4.5 * e), EYE)
        c.circle(*p(u - 1.0 * e, 62.4), 1.25 * k * e, WHITE)
    c.ellipse(b(21, 69.5, 31, 75), CHEEK)
    c.ellipse(b(59, 69.5, 69, 75), CHEEK)
    c.arc(b(40, 66, 50, 74), 20, 160, max(1.0, 1.5 * k * e), EYE)
    # the cap: a dome whose rim curves gently down over the face
    dome, rim = b(0, 0, 90, 84), b(0, 26, 90, 56)
    for shape, grow in (('line', lw), ('fill', 0)):
        colour = CAP_LINE if shape == 'line' else CAP
        g = -grow if shape == 'fill' else 0
        c.d.pieslice(c.box((dome[0] - g, dome[1] - g, dome[2] + g, dome[3] + g)), 180, 360,
                     fill=colour)
        c.ellipse((rim[0] - g, rim[1] - g, rim[2] + g, rim[3] + g), colour)
    spots = c.layer()
    for u, v, r in ((44, 20, 9), (19, 30, 6.5), (70, 29, 7), (31, 7, 4), (59, 8, 4.5),
                    (6, 45, 4), (84, 45, 3.5), (44, 44, 4)):
        spots.circle(*p(u, v), r * k, CAP_SPOT + (255,))
    spots.ellipse(b(12, 9, 24, 15), CAP_SHINE + (255,))
    mask = c.layer()
    mask.d.pieslice(c.box(b(lw / k, lw / k, 90 - lw / k, 84 - lw / k)), 180, 360,
                    fill=(0, 0, 0, 255))
    mask.ellipse(b(lw / k, 26 + lw / k, 90 - lw / k, 56 - lw / k), (0, 0, 0, 255))
    c.paste(spots, mask)


# ---------------------------------------------------------------------------
# The pictures.

TILE = 22


def draw_tile(field, mark, mark_colour):
    """One 22 x 22 tile. Tiles stand at a pitch of 20, so the next tile to the right
    and the one below cover the last two columns and rows: the grid line between two
    cells is this tile's columns (rows) 0-1. The frame is therefore two pixels wide
    on all four sides and square outside, so that the lines meet without gaps; only
    the field inside is rounded."""
    c = Canvas(TILE, TILE, TILE_FRAME)
    c.rrect((2, 2, 20, 20), 2.6, field)
    if mark == 'ring':
        ring(c, 11, 11, 6.6, 2.3, mark_colour, field)
    elif mark == 'cross':
        cross(c, 11, 11, 4.6, 2.5, mark_colour)
    return c.result()


def tiles():
    strip = Image.new('RGB', (5 * TILE, TILE))
    for k, (field, mark, colour) in enumerate((
            (WHITE, None, None),
            (GREEN_FIELD, 'ring', MARK),
            (YELLOW_FIELD, 'cross', MARK),
            (GREY_FIELD, 'ring', GREY_MARK),
            (GREY_FIELD, 'cross', GREY_MARK))):
        strip.paste(draw_tile(field, mark, colour), (TILE * k, 0))
    return strip


def marks():
    c = Canvas(32, 16, NEAR_WHITE)
    ring(c, 8, 8, 6.0, 2.2, MARK, NEAR_WHITE)
    cross(c, 24, 8, 4.3, 2.4, MARK)
    return c.result()


def key_cursor():
    """The outline of one board column, drawn over the column's grid lines while the
    keys choose the column: 22 wide, the tiles' width, and 8 x 20 + 2 high, two pixels
    on each side as the grid lines are. The program copies only the four sides, so
    the inside never shows; it is the board's own pink."""
    c = Image.new('RGB', (TILE, 8 * 20 + 2), BOARD_PINK)
    d = ImageDraw.Draw(c)
    d.rectangle((0, 0, TILE - 1, 8 * 20 + 1), outline=KEY_CURSOR, width=2)
    return c


def bubble(c, b, r, fill, line, w, tail):
    """A rounded speech bubble with an outline of width w and a tail: tail[0] and
    tail[1] are where it leaves the bubble's edge, tail[2] is its tip."""
    p0, p1, tip = tail
    c.stroke([p0, tip, p1], 2 * w, line)
    c.polygon([p0, tip, p1], line)
    c.rrect(b, r, fill, line, w)
    # the tail's inside runs on into the bubble, over the outline where they join
    cx, cy = (b[0] + b[2]) / 2, (b[1] + b[3]) / 2
    inner = [(x + (cx - x) * 0.12, y + (cy - y) * 0.12) for x, y in (p0, p1)]
    c.polygon([p0, tip, p1, inner[1], inner[0]], fill)


def background():
    w, h = 195, 312
    # soft cream polka dots on the white ground, in staggered rows
    dots = Canvas(w, h, WHITE)
    for row in range(-1, h // 14 + 2):
        for col in range(-1, w // 16 + 2):
            dots.circle(col * 16 + (8 if row % 2 else 0) + 3, row * 14 + 4, 3.6, CREAM)
    ground = dots.result().filter(ImageFilter.GaussianBlur(0.7))

    c = Canvas(w, h, WHITE)
    c.im.paste(ground.resize((w * S, h * S), Image.NEAREST))
    # scalloped edges under the top band and over the bottom one
    for i in range(-1, w // 10 + 2):
        c.circle(i * 10 + 5, 13, 3.2, BAND_PINK)
        c.circle(i * 10 + 5, 299, 3.2, BAND_PINK)
    c.rect((0, 0, w, 13), BAND_PINK)
    c.rect((0, 299, w, h), BAND_PINK)
    # the square the board surface sits on; only its very corners are softened
    c.rrect((6, 18, 189, 200), 2.5, BOARD_SALMON)
    mascot(c, 0, 203, 1.0)
    bubble(c, (94, 214, 185, 283), 12, WHITE, BUBBLE_LINE, 2,
           ((95, 243), (95, 256), (86, 259)))
    ring(c, 125, 230, 7.5, 2.6, MARK, WHITE)
    cross(c, 153, 230, 5.4, 2.8, MARK)
    img = c.result()
    # the regions that must be exact
    img.paste(BAND_PINK, (0, 0, w, 13))
    img.paste(BAND_PINK, (0, 299, w, h))
    img.paste(BOARD_SALMON, (8, 18, 187, 200))
    img.paste(BOARD_SALMON, (6, 20, 189, 198))
    font = BitmapText(12, bold=True)
    for top, line in ((245, '４つ ならべて'), (260, 'かっちゃおう！')):
        font.draw(img, 140 - font.width(line) // 2, top, line, TEXT_SALMON)
    return img


def cloud(c, x, y, k):
    for u, v, r in ((0, 0, 4), (5, -2.5, 5), (10, 0, 4), (5, 1.5, 4)):
        c.circle(x + u * k, y + v * k, r * k, CLOUD)


def banner():
    w, h = 159, 66
    c = Canvas(w, h, BOARD_PINK)
    c.rrect((0, 0, w, h), 7, BANNER_FRAME)
    scene = c.layer()
    for y in range(h):  # the sky fades toward the horizon
        t = min(y / 46, 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_LOW))
        scene.rect((0, y, w, y + 1), colour + (255,))
    cloud(scene, 122, 9, 1.0)
    cloud(scene, 60, 11, 0.8)
    cloud(scene, 22, 8, 0.7)
    # grass: two gentle hills
    scene.ellipse((-40, 47, 90, 90), GRASS_DARK + (255,))
    scene.ellipse((50, 49, 200, 96), GRASS + (255,))
    scene.rect((0, 56, w, h), GRASS + (255,))
    for u, v, colour in ((24, 55, WHITE), (33, 58, FLOWER_YELLOW), (58, 54, WHITE),
                         (70, 59, FLOWER_PINK), (92, 56, WHITE), (101, 60, FLOWER_YELLOW),
                         (140, 61, WHITE), (16, 61, FLOWER_PINK)):
        for du, dv in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            scene.circle(u + du * 0.9, v + dv * 0.9, 0.8, colour + (255,))
        scene.circle(u, v, 0.6, FLOWER_HEART + (255,))
    # the tree at the left, clear of the bubble but for its crown's edge
    scene.rect((7.5, 30, 11, 58), TRUNK + (255,))
    scene.ellipse((5, 56, 14, 59), GRASS_DARK + (255,))
    for u, v, r in ((9.5, 15, 6.5), (5.5, 22, 5), (13.5, 22, 5), (9.5, 26, 5.5)):
        scene.circle(u, v, r + 0.9, LEAVES_DARK + (255,))
    for u, v, r in ((9.5, 15, 5.6), (5.5, 22, 4.1), (13.5, 22, 4.1), (9.5, 26, 4.6)):
        scene.circle(u, v, r, LEAVES + (255,))
    scene.circle(7.5, 13, 1.8, LEAVES_LIGHT + (255,))
    mask = c.layer()
    mask.rrect((2, 2, w - 2, h - 2), 5, (0, 0, 0, 255))
    c.paste(scene, mask)
    mascot(c, 112, 9, 0.5)
    bubble(c, (13, 20, 111, 47), 8, NEAR_WHITE, BANNER_FRAME, 1.5,
           ((111, 27), (111, 37), (118, 30)))
    img = c.result()
    img.paste(NEAR_WHITE, (19, 26, 35, 42))
    font = BitmapText(12, bold=True)
    font.draw(img, 39, 28, 'の勝ち♪', TEXT_SALMON, spacing=1)
    return img


def about():
    w, h = 173, 153
    c = Canvas(w, h, ABOUT_GROUND)
    c.rrect((13, 12, 160, 66), 6, ABOUT_GROUND, WHITE, 1.5)
    small = BitmapText(10)
    slogan = 'よっつ並べて勝とう！'
    # the circle, the cross and the slogan, centred as one row under the title
    left = 86.5 - (11 + 3 + 11 + 5 + small.width(slogan)) / 2
    ring(c, left + 5.5, 52.5, 5, 1.8, WHITE, ABOUT_GROUND)
    cross(c, left + 19.5, 52.5, 3.6, 2.0, WHITE)
    title = c.layer()
    font = ImageFont.truetype(TITLE_FONT, 24 * S)
    title.d.text((87.5 * S, 30 * S), 'Tesselin', font=font, fill=ABOUT_SHADOW + (255,), anchor='mm')
    c.paste(title)
    title = c.layer()
    title.d.text((86.5 * S, 29 * S), 'Tesselin', font=font, fill=WHITE + (255,), anchor='mm')
    c.paste(title)
    img = c.result()
    img.paste(ABOUT_GROUND, (0, 68, w, h))
    small.draw(img, round(left) + 30, 48, slogan, WHITE)
    for i, line in enumerate(('○と×のブロックを、下から',
                              '交互に置いていきます。',
                              'たて・よこ・ななめのどれかに',
                              '同じブロックを先に４つ並べた',
                              'ほうの勝ちです！')):
        small.draw(img, 11, 81 + 12 * i, line, WHITE)
    return img


# At 16 pixels shapes no longer survive being boxed down, so the smallest icon is
# set pixel by pixel from the same palette.
ICON_16 = (
    '_.............._',
    '.....oooooo.....',
    '...oohhccccoo...',
    '..ochccsscccco..',
    '.occccsssscccco.',
    '.ocssccssccssco.',
    '.ocssccccccssco.',
    '.occccccsccccco.',
    '..oooooooooooo..',
    '...fwwwwwwwwf...',
    '...fwewwwwewf...',
    '...fwewwwwewf...',
    '...fkwwmmwwkf...',
    '...fwwwwwwwwf...',
    '....ffffffff....',
    '_.............._',
)
ICON_16_COLOURS = {'.': ICON_GROUND, 'o': CAP_LINE, 'c': CAP, 's': CAP_SPOT, 'h': CAP_SHINE,
                   'w': WHITE, 'f': ICON_FACE_LINE, 'e': EYE, 'k': CHEEK, 'm': EYE}


def icon(size):
    if size == 16:
        img = Image.new('RGBA', (16, 16), (0, 0, 0, 0))
        for y, row in enumerate(ICON_16):
            for x, ch in enumerate(row):
                if ch != '_':
                    img.putpixel((x, y), ICON_16_COLOURS[ch] + (255,))
        return img
    c = Canvas(size, size, (0, 0, 0, 0), 'RGBA')
    c.rrect((0, 0, size, size), size * 0.16, ICON_GROUND + (255,))
    k = size * 0.86 / 90
    mascot(c, (size - 90 * k) / 2, size * 0.07, k, head_only=True, small=size <= 64)
    return c.result()


def maskable_icon(size):
    """The launcher's adaptive icon: the ground to every edge, since the launcher
    cuts its own shape out of it, and the head inside the middle circle of 80 %
    that every such shape keeps."""
    c = Canvas(size, size, ICON_GROUND + (255,), 'RGBA')
    k = size * 0.58 / 90
    mascot(c, (size - 90 * k) / 2, (size - 90 * k) / 2, k, head_only=True)
    return c.result()


# The sizes of the Windows program's icon: the window's caption and taskbar, the
# desktop's large icons and Explorer's largest view.
ICO_SIZES = (16, 32, 48, 256)


def write_ico(out):
    """Packs the icon's PNG files into icon.ico, each image PNG-compressed as an
    icon image may be: the header, one 16-byte entry per image, then the images."""
    images = []
    for size in ICO_SIZES:
        with open(os.path.join(out, 'icon-%d.png' % size), 'rb') as f:
            images.append((size, f.read()))
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, png in images:
        # Width and height 0 stand for 256; no palette; 1 plane, 32 bits a pixel.
        data += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    with open(os.path.join(out, 'icon.ico'), 'wb') as f:
        f.write(data + b''.join(png for _, png in images))


def write_bmp(path, width, height, rgb):
    """Writes rows of red, green, blue bytes (top row first, as PIL's tobytes()
    gives them) as a 24-bit BMP: the 14-byte file header, the 40-byte
    BITMAPINFOHEADER, then the rows from the bottom up, blue, green, red, each
    padded to a multiple of 4 bytes."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        bgr = bytearray(len(row))
        bgr[0::3], bgr[1::3], bgr[2::3] = row[2::3], row[1::3], row[0::3]
        rows.append(bytes(bgr) + bytes(stride - width * 3))
    pixels = b''.join(rows)
    # 2835 pixels a metre is 72 dots an inch; nothing reads it.
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, 'wb') as f:
        f.write(header + info + pixels)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--out', default=HERE, help='folder for the PNGs (default: beside this script)')
    out = parser.parse_args().out
    pictures = {'background': background(), 'tiles': tiles(), 'marks': marks(),
                'banner': banner(), 'about': about(), 'cursor': key_cursor()}
    # 192 and 512 only for the web site's manifest, which launchers read.
    for size in (16, 32, 48, 64, 128, 192, 256, 512):
        pictures['icon-%d' % size] = icon(size)
    pictures['icon-maskable-512'] = maskable_icon(512)
    for name, img in pictures.items():
        img.save(os.path.join(out, name + '.png'), optimize=True)
        if not name.startswith('icon'):
            rgb = img.convert('RGB')
            write_bmp(os.path.join(out, name + '.bmp'), rgb.width, rgb.height, rgb.tobytes())
    write_ico(out)


if __name__ == '__main__':
    main()
