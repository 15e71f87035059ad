#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The game as a screen reader on Linux reads it: over AT-SPI, on a private D-Bus
session (run under dbus-run-session) with its own accessibility bus, the program
on a private Xvfb, played by real key presses (XTEST, through xdotool).

    dbus-run-session -- accessibility_atspi_test.py PROGRAM
"""

import os
import subprocess
import sys
import time
import unittest

import pyatspi
from gi.repository import GLib

PROGRAM = None


def wait_for(what, find, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    raise AssertionError('no ' + what + ' within %d seconds' % seconds)


def descendants(node, role):
    if node is None:
        return
    if node.getRole() == role:
        yield node
    for child in node:
        yield from descendants(child, role)


class ScreenReaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bus = subprocess.Popen(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately'])
        read, write = os.pipe()
        cls.xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '640x480x24', '-nolisten', 'tcp'],
                                    pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        number = b''
        while not number.endswith(b'\n'):
            number += os.read(read, 16)
        os.close(read)
        cls.display = ':' + number.decode().strip()
        env = dict(os.environ, DISPLAY=cls.display, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_QPA_PLATFORM='xcb')
        env.pop('WAYLAND_DISPLAY', None)
        cls.env = env
        cls.program = subprocess.Popen([PROGRAM], env=env)

        def app():
            for candidate in pyatspi.Registry.getDesktop(0):
                if candidate is not None and candidate.name == os.path.basename(PROGRAM):
                    return candidate
            return None
        cls.app = wait_for('application on the accessibility bus', app)
        cls.board = wait_for('board table', lambda: next(descendants(cls.app, pyatspi.ROLE_TABLE), None))

    @classmethod
    def tearDownClass(cls):
        cls.program.kill()
        cls.program.wait()
        cls.xvfb.terminate()
        cls.xvfb.wait()
        cls.bus.terminate()
        cls.bus.wait()

    def keys(self, *names):
        """Presses the keys in the program's window and collects the accessibility
        events that follow, until they stop."""
        events = []

        def heard(event):
            events.append((event.type, event.source.name if event.source else ''))
        kinds = ['object:property-change:accessible-name', 'object:property-change:accessible-description',
                 'object:state-changed:focused']
        pyatspi.Registry.registerEventListener(heard, *kinds)
        window = subprocess.run(['xdotool', 'search', '--sync', '--name', '^Tesselin Game$'], env=self.env,
                                capture_output=True, text=True, check=True).stdout.split()[0]

        def press():
            subprocess.run(['xdotool', 'windowfocus', '--sync', window], env=self.env, check=True)
            subprocess.run(['xdotool', 'key', '--delay', '60'] + list(names), env=self.env, check=True)
            GLib.timeout_add(1500, lambda: pyatspi.Registry.stop() or False)
            return False
        GLib.timeout_add(50, press)
        pyatspi.Registry.start()
        pyatspi.Registry.deregisterEventListener(heard, *kinds)
        return events

    def cell(self, column, row):
        return self.board.queryTable().getAccessibleAt(row, column)

    def test_a_board_of_sixty_four_named_cells(self):
        self.assertEqual(self.board.name, '盤面')
        table = self.board.queryTable()
        self.assertEqual((table.nRows, table.nColumns), (8, 8))
        self.assertEqual(self.board.childCount, 64)
        names = [self.board.getChildAtIndex(i).name for i in range(64)]
        self.assertEqual(names[0], '1列 1行 空き')
        self.assertEqual(names[8 * 2 + 7], '3列 8行 空き')
        self.assertEqual(len(set(names)), 64)
        self.assertTrue(all(self.board.getChildAtIndex(i).getRole() == pyatspi.ROLE_TABLE_CELL for i in range(64)))

    def test_keys_play_and_every_change_is_heard(self):
        events = self.keys('4', 'Return')
        # The stone and the computer's answer, together as the board's description,
        # changed once.
        changes = [e for e in events if e[0] == 'object:property-change:accessible-description']
        self.assertEqual(len(changes), 1, events)
        said = self.board.description
        self.assertTrue(said.startswith('あなた ○ 4列 8行。コンピューター × '), said)
        # The cell's new name, both as an event and when read.
        renamed = [e[1] for e in events if e[0] == 'object:property-change:accessible-name']
        self.assertIn('4列 8行 ○', renamed)
        self.assertEqual(self.cell(3, 7).name, '4列 8行 ○')
        # The chosen column's landing cell has the focus.
        focused = [c for c in self.board if c.getState().contains(pyatspi.STATE_FOCUSED)]
        self.assertEqual(len(focused), 1)
        self.assertTrue(focused[0].name.startswith('4列 '), focused[0].name)


if __name__ == '__main__':
    PROGRAM = sys.argv.pop(1)
    unittest.main()
