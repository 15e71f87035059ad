#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the fuzz target's seed inputs into corpus/ beside this script.

An input is a sequence of calls: one byte whose top five bits name the
function, in the order of gravcol.h, and whose bit k is set when argument k
is four bytes (little-endian, signed) rather than one (0..255); then the
arguments. The seeds reach the states that random bytes seldom do: runs of
four and more in every direction, a column of five, a full board and one with
a single column left, cells just off the board, odd player codes and
percentages. Run it after changing them:

    /usr/bin/python3 tests/fuzz/make_corpus.py
"""
import pathlib
import struct

SET_STONE, IS_SET_STONE, INIT_BORD, GET_BORD_STATE, IS_END_GAME, THINK, SET_RND_PER = range(7)
INT32_MIN, INT32_MAX = -(2**31), 2**31 - 1


def call(op, *args):
    head, body = op << 3, b""
    for k, a in enumerate(args):
        if 0 <= a <= 255:
            body += bytes([a])
        else:
            head |= 1 << k
            body += struct.pack("<i", a)
    return bytes([head]) + body


def stones(*cells):
    """(code, column, row) stones in playing order, each asked about afterwards."""
    out = b""
    for code, x, y in cells:
        out += call(SET_STONE, code, x, y) + call(IS_END_GAME, code, x, y)
    return out


def empty_board():
    return (call(THINK, 100) + call(THINK, 200) + call(IS_END_GAME, 0, 3, 7) + call(IS_END_GAME, 0, 3, 0)
            + call(IS_END_GAME, 100, 3, 7) + call(IS_SET_STONE, 3, 7) + call(IS_SET_STONE, 3, 6)
            + call(GET_BORD_STATE, 3, 7))


def runs():
    across = stones((100, 0, 7), (100, 1, 7), (100, 3, 7), (100, 4, 7), (100, 2, 7))
    column = stones(*[(200, 6, y) for y in (7, 6, 5, 4, 3)]) + b"".join(
        call(IS_END_GAME, 200, 6, y) for y in range(8))
    rising = stones((100, 0, 7), (200, 1, 7), (100, 1, 6), (200, 2, 7), (200, 2, 6), (100, 2, 5),
                    (200, 3, 7), (200, 3, 6), (100, 3, 5), (100, 3, 4))
    falling = stones((100, 7, 7), (200, 6, 7), (100, 6, 6), (200, 5, 7), (200, 5, 6), (100, 5, 5),
                     (200, 4, 7), (100, 4, 6), (200, 4, 5), (100, 4, 4))
    return (across + call(THINK, 200) + call(INIT_BORD) + column + call(THINK, 100) + call(INIT_BORD)
            + rising + call(THINK, 200) + call(INIT_BORD) + falling + call(THINK, 100))


def full_board():
    out = b""
    for y in range(7, -1, -1):
        for x in range(8):
            out += call(SET_STONE, 100 if (x // 2 + y) % 2 else 200, x, y)
    out += call(THINK, 100) + call(SET_RND_PER, 40) + call(THINK, 200)
    out += b"".join(call(IS_END_GAME, p, x, y) for p in (100, 200) for x, y in ((0, 0), (3, 4), (7, 7)))
    return out + call(IS_SET_STONE, 0, 0) + call(SET_STONE, 100, 0, 0)


def one_column_left():
    """Every column full but column 5, which then fills with Think asked at each stone."""
    out = b""
    for y in range(7, -1, -1):
        for x in (0, 1, 2, 3, 4, 6, 7):
            out += call(SET_STONE, 200 if (x // 2 + y) % 2 else 100, x, y)
    for y in range(7, -1, -1):
        out += call(THINK, 100) + call(SET_STONE, 100 if y % 2 else 200, 5, y) + call(IS_END_GAME, 100, 5, y)
    return out + call(THINK, 200)


def off_board():
    out = call(SET_STONE, 100, 0, 7) + call(SET_STONE, 200, 7, 7)
    for v in (-1, 8, INT32_MIN, INT32_MAX):
        for good in (0, 7):
            for x, y in ((v, good), (good, v), (v, v)):
                out += (call(SET_STONE, 100, x, y) + call(IS_SET_STONE, x, y) + call(GET_BORD_STATE, x, y)
                        + call(IS_END_GAME, 100, x, y) + call(IS_END_GAME, 0, x, y))
    return out


def random_moves():
    out = b""
    for percent in (40, 20, -40, 60, 150, INT32_MIN, INT32_MAX, -1, 1):
        out += call(SET_RND_PER, percent) + call(THINK, 100) + call(THINK, 200)
    return out + stones((100, 3, 7), (200, 3, 6)) + call(THINK, 100)


def odd_codes():
    return (stones((0, 2, 7), (777, 2, 7), (-5, 2, 6), (INT32_MIN, 2, 5), (INT32_MAX, 2, 4))
            + call(THINK, 777) + call(THINK, 0) + call(THINK, INT32_MIN) + call(IS_END_GAME, 0, 2, 3))


SEEDS = {
    "empty-board": empty_board(),
    "runs": runs(),
    "full-board": full_board(),
    "one-column-left": one_column_left(),
    "off-board": off_board(),
    "random-moves": random_moves(),
    "odd-codes": odd_codes(),
}

if __name__ == "__main__":
    folder = pathlib.Path(__file__).resolve().parent / "corpus"
    folder.mkdir(exist_ok=True)
    for name, data in SEEDS.items():
        (folder / name).write_bytes(data)
