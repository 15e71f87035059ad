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

    def keys(self, names, heard_enough, window_name='Tesselin Game'):
        """Presses the keys in the program's window of that name and collects the accessibility
        events that follow, until heard_enough(events) holds and a moment more has
        passed with nothing new, or 20 seconds."""
        events = []

        def heard(event):
            events.append((event.type, event.source.name if event.source else ''))
        kinds = ['object:property-change:accessible-name', 'object:property-change:accessible-description',
                 'object:state-changed:focused']
        pyatspi.Registry.registerEventListener(heard, *kinds)
        window = subprocess.run(['xdotool', 'search', '--sync', '--name', '^' + window_name + '$'], env=self.env,
                                capture_output=True, text=True, check=True).stdout.split()[0]
        deadline = time.monotonic() + 20
        settled = {'count': -1, 'since': None}

        def watch():
            now = time.monotonic()
            if len(events) != settled['count']:
                settled['count'], settled['since'] = len(events), now
            if now > deadline or (heard_enough(events) and now - settled['since'] > 0.5):
                pyatspi.Registry.stop()
                return False
            return True

        def press():
            subprocess.run(['xdotool', 'windowfocus', '--sync', window], env=self.env, check=True)
            subprocess.run(['xdotool', 'key', '--delay', '60'] + names, env=self.env, check=True)
            GLib.timeout_add(100, watch)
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
        def heard_enough(events):
            return ('object:property-change:accessible-description', '盤面') in events and \
                ('object:property-change:accessible-name', '4列 8行 ○') in events
        events = self.keys(['4', 'Return'], heard_enough)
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

    def test_the_about_window_by_keys_describes_its_picture(self):
        # The menus by their own keys: F10 opens the first menu, Left goes round to
        # ヘルプ, Enter chooses its one item.
        def about():
            return next((w for w in self.app if w is not None and w.name == 'バージョン情報'), None)
        self.keys(['F10', 'Left', 'Return'], lambda events: about() is not None)
        window = wait_for('about window', about)
        self.assertIn('たて・よこ・ななめ', window.description)
        self.keys(['Escape'], lambda events: about() is None, window_name='バージョン情報')
        wait_for('about window closed', lambda: True if about() is None else None)


if __name__ == '__main__':
    PROGRAM = sys.argv.pop(1)
    unittest.main()
