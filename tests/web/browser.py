# SPDX-License-Identifier: MIT
"""A site served on 127.0.0.1 and a browser driving it as a player would: real mouse
and key events, screenshots, and the page's own state read back by evaluating
expressions in it. Three engines, each over its own standard protocol:

- chromium: headless Chromium through the DevTools protocol (a WebSocket);
- firefox: headless Firefox ESR through WebDriver BiDi, which it speaks itself on
  --remote-debugging-port (a WebSocket);
- webkit: WebKitGTK's MiniBrowser through WebKitWebDriver (W3C WebDriver over HTTP),
  under a private X server.

TESSELIN_BROWSER in the environment names the engine (chromium unless set);
Browser(ratio, width, height, touch) starts one with a profile of its own. Where an
engine cannot do what a test asks (a device pixel ratio it cannot show, its console,
a touch screen), the call raises unittest.SkipTest with the reason, so that the check is skipped in that
engine only."""

import base64
import contextlib
import functools
import http.server
import json
import math
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.request

import websocket

ENGINE = os.environ.get("TESSELIN_BROWSER", "chromium")
CHROMIUM = os.environ.get("CHROMIUM", "/usr/bin/chromium")
FIREFOX = os.environ.get("FIREFOX", "/usr/bin/firefox-esr")
WEBKIT_DRIVER = os.environ.get("WEBKIT_DRIVER", "/usr/bin/WebKitWebDriver")
MINIBROWSER = os.environ.get("MINIBROWSER", "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser")
XVFB = os.environ.get("XVFB", "/usr/bin/Xvfb")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def socket_command(ws, ident, method, params, is_error, describe, events):
    """One command over a web socket, DevTools' or WebDriver BiDi's: its result. The
    messages that come before its answer go to `events` where they are events."""
    ws.send(json.dumps({"id": ident, "method": method, "params": params}))
    while True:
        message = json.loads(ws.recv())
        if message.get("id") == ident:
            if is_error(message):
                raise RuntimeError(f"{method}: {describe(message)}")
            return message.get("result", {})
        events(message)


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser may drop a request it no longer needs (WebKit does, at a
        # navigation): no fault of the site's.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


@contextlib.contextmanager
def serve(folder, headers=None, handler=None):
    """The folder on http://127.0.0.1:PORT/ while the block runs; `headers`, a dict,
    added to every response (a host's Cache-Control, say); `handler`, a subclass of
    Quiet that answers in its own way."""
    class Handler(handler or Quiet):
        def end_headers(self):
            for name, value in (headers or {}).items():
                self.send_header(name, value)
            super().end_headers()

    handler = functools.partial(Handler, directory=folder)
    server = QuietServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()
        server.server_close()


def Browser(ratio=1.0, width=480, height=560, touch=False):
    """A browser of the engine that TESSELIN_BROWSER names. touch: a phone's or a
    tablet's screen, its viewport width x height: a coarse pointer that taps (tap()),
    no mouse, the page laid out as on a phone."""
    return ENGINES[ENGINE](ratio, width, height, touch)


class Unsupported(unittest.SkipTest):
    """What this engine cannot do: the check that needs it is skipped here."""


# The modifier bits of key(), as the DevTools protocol numbers them.
ALT, CONTROL, META, SHIFT = 1, 2, 4, 8
BUTTONS = {"left": 0, "middle": 1, "right": 2}


class Engine:
    """What every engine offers the tests; the subclasses fill in evaluate(),
    navigate(), screenshot(), the pointer and key actions, and the console."""

    name = None

    def __init__(self, ratio, width, height, touch=False):
        self.ratio = ratio
        self.width, self.height = width, height
        self.touch = touch
        self.closers = []  # run last first by close()

    def close(self):
        while self.closers:
            with contextlib.suppress(Exception):
                self.closers.pop()()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def unsupported(self, what):
        raise Unsupported(f"{self.name}: {what}")

    # ---- the page ----
    def evaluate(self, expression):
        """The value of a JavaScript expression (or statements: the last one's) in
        the page's global scope, a promise awaited, as JSON-like Python values."""
        raise NotImplementedError

    def wait_for(self, expression, timeout=20):
        """The expression's value once it is truthy. A page that is navigating may
        refuse an evaluation for a moment; only the last refusal is reported."""
        deadline = time.time() + timeout
        refused = None
        while time.time() < deadline:
            try:
                value = self.evaluate(expression)
                refused = None
            except RuntimeError as error:
                value, refused = None, error
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {expression}" + (f" ({refused})" if refused else ""))

    def navigate(self, url):
        raise NotImplementedError

    def open(self, url):
        self.navigate(url)
        self.wait_for("document.readyState === 'complete'")

    def console(self):
        """What the page wrote to its console so far, one string a call."""
        self.unsupported("no access to the page's console")

    def exceptions(self):
        """The uncaught exceptions that reached the page so far."""
        self.unsupported("no access to the page's uncaught exceptions")

    def send(self, method, **params):
        """A DevTools protocol command: Chromium only."""
        self.unsupported(f"no DevTools protocol ({method})")

    def screenshot(self):
        """The page's viewport as PNG bytes, in device pixels."""
        raise NotImplementedError

    # ---- input, at CSS pixels of the page ----
    def move(self, x, y, buttons=0):
        """The pointer moved to (x, y); buttons: those held, as a bit mask (1 left)."""
        raise NotImplementedError

    def press(self, x, y, button="left", clicks=1):
        """A press at (x, y). clicks is the click count (the event's detail) that the
        press carries in Chromium, where the DevTools protocol sets it wherever the
        press lands, as Chromium's own touch and mouse input may; the WebDriver
        engines count clicks themselves, by time and distance, as for a player's
        presses, and take no count. double_click() is a double-click in every engine."""
        raise NotImplementedError

    def release(self, x, y, button="left", clicks=1):
        raise NotImplementedError

    def click(self, x, y, button="left", clicks=1):
        self.press(x, y, button, clicks)
        self.release(x, y, button, clicks)

    def double_click(self, x, y, button="left"):
        """Two clicks at one point in quick succession, as a player double-clicks."""
        self.quick_clicks([(x, y)] * 2, button)

    def quick_clicks(self, points, button="left"):
        """Clicks at the points one right after the other, counted as the browser
        counts a player's: in Chromium each carries a click count one more than the
        last, wherever it lands (as Chromium counts taps); the WebDriver engines get
        them as one sequence of actions and count them themselves."""
        for count, (x, y) in enumerate(points, 1):
            self.click(x, y, button, count)

    def tap(self, x, y):
        """A finger's tap at (x, y), on a touch screen (Browser(..., touch=True))."""
        raise NotImplementedError

    def key(self, key, code=None, modifiers=0, vk=0):
        """A key pressed and released (key and code as KeyboardEvent names them),
        with the modifiers held (ALT | CONTROL | META | SHIFT)."""
        raise NotImplementedError


class Chromium(Engine):
    """One headless Chromium with a profile of its own, and its first tab, through
    the DevTools protocol."""

    name = "chromium"

    def __init__(self, ratio=1.0, width=480, height=560, touch=False):
        super().__init__(ratio, width, height, touch)
        self.profile = tempfile.mkdtemp(prefix="tesselin-chromium-")
        self.closers.append(lambda: remove_folder(self.profile))
        port = free_port()
        # --no-sandbox: Chromium refuses to start as root with its sandbox (CI runs as root).
        self.process = subprocess.Popen(
            [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--no-default-browser-check", "--disable-extensions", "--hide-scrollbars",
             f"--remote-debugging-port={port}", f"--user-data-dir={self.profile}",
             f"--window-size={width},{height}", f"--force-device-scale-factor={ratio}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.closers.append(lambda: end_process(self.process))
        deadline = time.time() + 30
        while True:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=2) as r:
                    tabs = [t for t in json.load(r) if t.get("type") == "page"]
                if tabs:
                    break
            except OSError:
                pass
            if time.time() > deadline:
                self.close()
                raise RuntimeError("Chromium did not start")
            time.sleep(0.1)
        self.ws = websocket.create_connection(tabs[0]["webSocketDebuggerUrl"], timeout=60,
                                              suppress_origin=True)
        self.closers.append(self.ws.close)
        self.next_id = 0
        self.events = []
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=ratio, mobile=touch)
        if touch:
            self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def send(self, method, **params):
        self.next_id += 1
        return socket_command(self.ws, self.next_id, method, params, lambda m: "error" in m,
                              lambda m: m["error"], self.events.append)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    def console(self):
        lines = []
        for event in self.events:
            if event.get("method") == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in event["params"]["args"]))
        return lines

    def exceptions(self):
        return [e["params"]["exceptionDetails"] for e in self.events if e.get("method") == "Runtime.exceptionThrown"]

    # Input events go in as the DevTools protocol's, one a press: clicks is the
    # click count the press carries, wherever it lands.
    def move(self, x, y, buttons=0):
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, buttons=buttons,
                  button="left" if buttons & 1 else "none")

    def press(self, x, y, button="left", clicks=1):
        common = dict(x=x, y=y, button=button, clickCount=clicks)
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        self.send("Input.dispatchMouseEvent", type="mousePressed", buttons=0, **common)

    def release(self, x, y, button="left", clicks=1):
        self.send("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button=button, clickCount=clicks)

    def tap(self, x, y):
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def key(self, key, code=None, modifiers=0, vk=0):
        params = dict(key=key, code=code or key, modifiers=modifiers, windowsVirtualKeyCode=vk)
        self.send("Input.dispatchKeyEvent", type="rawKeyDown", **params)
        self.send("Input.dispatchKeyEvent", type="keyUp", **params)

    def screenshot(self):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        return base64.b64decode(data)


# The keys of WebDriver's actions: the named ones by their private-use code points.
WEBDRIVER_KEYS = {
    "Alt": "\ue00a", "AltLeft": "\ue00a", "AltRight": "\ue052", "Control": "\ue009", "ControlLeft": "\ue009",
    "ControlRight": "\ue051", "Shift": "\ue008", "ShiftLeft": "\ue008", "ShiftRight": "\ue050",
    "Meta": "\ue03d", "Enter": "\ue007", "Escape": "\ue00c", "Tab": "\ue004", "Backspace": "\ue003",
    "Delete": "\ue017", "Home": "\ue011", "End": "\ue010", "PageUp": "\ue00e", "PageDown": "\ue00f",
    "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
    "Space": " ", "Spacebar": " ",
    **{f"F{n}": chr(0xe031 + n - 1) for n in range(1, 13)},
}
MODIFIER_KEYS = ((ALT, "\ue00a"), (CONTROL, "\ue009"), (META, "\ue03d"), (SHIFT, "\ue008"))


class WebDriver(Engine):
    """What the two WebDriver engines share: input as W3C actions (real pointer and
    key sequences that the browser turns into events as it would a player's)."""

    def perform(self, actions):
        raise NotImplementedError

    def point(self, x, y):
        return x, y

    def pointer(self, *steps):
        self.perform([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                       "actions": list(steps)}])

    def to(self, x, y):
        x, y = self.point(x, y)
        return {"type": "pointerMove", "x": x, "y": y, "origin": "viewport", "duration": 0}

    def move(self, x, y, buttons=0):
        # The input source keeps its buttons down between actions.
        self.pointer(self.to(x, y))

    def press(self, x, y, button="left", clicks=1):
        self.pointer(self.to(x, y), {"type": "pointerDown", "button": BUTTONS[button]})

    def release(self, x, y, button="left", clicks=1):
        self.pointer(self.to(x, y), {"type": "pointerUp", "button": BUTTONS[button]})

    def click(self, x, y, button="left", clicks=1):
        b = BUTTONS[button]
        self.pointer(self.to(x, y), {"type": "pointerDown", "button": b}, {"type": "pointerUp", "button": b})

    def quick_clicks(self, points, button="left"):
        b = BUTTONS[button]
        self.pointer(*[step for x, y in points
                       for step in (self.to(x, y), {"type": "pointerDown", "button": b},
                                    {"type": "pointerUp", "button": b})])

    def tap(self, x, y):
        # A finger of its own: W3C actions' touch pointer, which the browser turns
        # into touch events and the mouse events that follow a tap.
        x, y = self.point(x, y)
        self.perform([{"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                       "actions": [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport", "duration": 0},
                                   {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}])

    def key(self, key, code=None, modifiers=0, vk=0):
        value = WEBDRIVER_KEYS.get(code) if code in ("AltRight", "ControlRight", "ShiftRight") else None
        value = value or WEBDRIVER_KEYS.get(key, key)
        held = [k for bit, k in MODIFIER_KEYS if modifiers & bit]
        steps = ([{"type": "keyDown", "value": k} for k in held]
                 + [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
                 + [{"type": "keyUp", "value": k} for k in reversed(held)])
        self.perform([{"type": "key", "id": "keyboard", "actions": steps}])


# Firefox's profile: nothing fetched from Mozilla's servers, no first-run pages.
FIREFOX_PREFS = {
    "app.update.disabledForTesting": True,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "services.settings.server": "data:,",
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "app.normandy.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "browser.region.network.url": "",
    "browser.topsites.contile.enabled": False,
    "dom.serviceWorkers.enabled": True,
    "gfx.webrender.software": True,
}


# A touch screen in Firefox: touch events on, and a coarse pointer that cannot hover
# as the only one (pointer capabilities: 1 coarse, 2 fine, 4 hover).
FIREFOX_TOUCH_PREFS = {
    "dom.w3c_touch_events.enabled": 1,
    "ui.primaryPointerCapabilities": 1,
    "ui.allPointerCapabilities": 1,
}


class Firefox(WebDriver):
    """One headless Firefox ESR with a fresh profile, through WebDriver BiDi."""

    name = "firefox"

    def __init__(self, ratio=1.0, width=480, height=560, touch=False):
        super().__init__(ratio, width, height, touch)
        self.profile = tempfile.mkdtemp(prefix="tesselin-firefox-")
        self.closers.append(lambda: remove_folder(self.profile))
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            # The device pixel ratio as the screen's scale, as on a screen of that
            # scale: then the layout's device pixel boxes (ResizeObserver's) are of
            # that ratio too, which setViewport's override of the ratio leaves at 1.
            prefs = {**FIREFOX_PREFS, **(FIREFOX_TOUCH_PREFS if touch else {}), "layout.css.devPixelsPerPx": str(ratio)}
            for name, value in prefs.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        port = free_port()
        # A fresh profile is all Firefox asks of root, headless.
        self.log = open(os.path.join(self.profile, "firefox.log"), "wb")
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profile,
             f"--remote-debugging-port={port}", "about:blank"],
            stdout=self.log, stderr=subprocess.STDOUT, env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
        self.closers.append(lambda: end_process(self.process))
        self.closers.append(self.log.close)
        # It says so on its output once it listens.
        deadline = time.time() + 60
        while b"WebDriver BiDi listening on" not in read_file(self.log.name):
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("Firefox did not start: " + read_file(self.log.name).decode(errors="replace"))
            time.sleep(0.05)
        self.ws = websocket.create_connection(f"ws://127.0.0.1:{port}/session", timeout=60, suppress_origin=True)
        self.closers.append(self.ws.close)
        self.next_id = 0
        self.bidi_events = []
        self.bidi("session.new", capabilities={})
        self.closers.append(lambda: self.bidi("session.end"))
        self.context = self.bidi("browsingContext.getTree")["contexts"][0]["context"]
        self.bidi("session.subscribe", events=["log.entryAdded"])
        self.bidi("browsingContext.setViewport", context=self.context, viewport={"width": width, "height": height})
        # Gecko's device pixel is a whole number of its layout units (60 to the CSS
        # pixel), so a scale such as 1.75 comes out as 60 / 34: the ratio that the
        # page and the screenshots have.
        self.ratio = self.evaluate("devicePixelRatio")

    def bidi(self, method, **params):
        """A WebDriver BiDi command: its result."""
        self.next_id += 1

        def event(message):
            if message.get("type") == "event":
                self.bidi_events.append(message)

        return socket_command(self.ws, self.next_id, method, params, lambda m: m.get("type") == "error",
                              lambda m: f"{m.get('error')}: {m.get('message')}", event)

    def evaluate(self, expression):
        result = self.bidi("script.evaluate", expression=expression, target={"context": self.context},
                           awaitPromise=True, resultOwnership="none",
                           serializationOptions={"maxObjectDepth": 32, "maxDomDepth": 0})
        if result.get("type") == "exception":
            details = result["exceptionDetails"]
            raise RuntimeError(f"{expression}: {details.get('text')}")
        return bidi_value(result["result"])

    def navigate(self, url):
        self.bidi("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def entries(self, kind):
        return [e["params"] for e in self.bidi_events
                if e.get("method") == "log.entryAdded" and e["params"].get("type") == kind]

    def console(self):
        return [" ".join(bidi_text(a) for a in entry.get("args", [])) if entry.get("args") else entry.get("text", "")
                for entry in self.entries("console")]

    def exceptions(self):
        return [entry.get("text") for entry in self.entries("javascript")]

    def perform(self, actions):
        self.bidi("input.performActions", context=self.context, actions=actions)

    def screenshot(self):
        data = self.bidi("browsingContext.captureScreenshot", context=self.context, origin="viewport")["data"]
        return base64.b64decode(data)


def bidi_value(remote):
    """A BiDi remote value as the JSON-like value that the DevTools protocol returns."""
    kind, value = remote.get("type"), remote.get("value")
    if kind in ("undefined", "null"):
        return None
    if kind == "number":
        return {"NaN": math.nan, "Infinity": math.inf, "-Infinity": -math.inf, "-0": -0.0}.get(value, value) \
            if isinstance(value, str) else value
    if kind in ("string", "boolean"):
        return value
    if kind == "bigint":
        return int(value)
    if kind in ("array", "set"):
        return [bidi_value(v) for v in value or []]
    if kind in ("object", "map"):
        return {(k if isinstance(k, str) else bidi_value(k)): bidi_value(v) for k, v in value or []}
    if kind == "date":
        return value
    return {}  # nodes, windows, functions: as returnByValue gives them


def bidi_text(remote):
    value = bidi_value(remote)
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value)


class WebKit(WebDriver):
    """One WebKitGTK MiniBrowser, through WebKitWebDriver (W3C WebDriver over HTTP),
    on a private X server with a home folder of its own."""

    name = "webkit"

    def __init__(self, ratio=1.0, width=480, height=560, touch=False):
        super().__init__(ratio, width, height, touch)
        # Touch is emulated nowhere in WebKitGTK's WebDriver: its touch pointer actions
        # arrive as a mouse's, and under Xvfb the page sees no coarse pointer.
        if touch:
            self.unsupported("no touch screen: WebKitGTK's WebDriver emulates none (touch actions arrive as a mouse's)")
        # GTK scales a window by whole numbers only (GDK_SCALE), and WebDriver can
        # emulate no device pixel ratio.
        if ratio != int(ratio):
            self.unsupported(f"no fractional device pixel ratio ({ratio}): GTK scales by whole numbers only")
        self.home = tempfile.mkdtemp(prefix="tesselin-webkit-")
        self.closers.append(lambda: remove_folder(self.home))
        runtime = os.path.join(self.home, "run")
        os.mkdir(runtime, 0o700)
        self.log = open(os.path.join(self.home, "webkit.log"), "wb")
        self.closers.append(self.log.close)
        display = start_xvfb(self, self.log)
        env = dict(os.environ, DISPLAY=display, HOME=self.home, XDG_RUNTIME_DIR=runtime,
                   XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   GDK_SCALE=str(int(ratio)), GDK_BACKEND="x11",
                   # Xvfb has no GPU: Mesa's software GL, or the web view draws nothing.
                   LIBGL_ALWAYS_SOFTWARE="1", NO_AT_BRIDGE="1", GTK_A11Y="none")
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        port = free_port()
        self.process = subprocess.Popen([WEBKIT_DRIVER, f"--port={port}"], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        self.closers.append(lambda: end_process(self.process, group=True))
        self.base = f"http://127.0.0.1:{port}"
        deadline = time.time() + 30
        while True:
            try:
                self.session = self.call("POST", "/session", {"capabilities": {"alwaysMatch": {
                    "webkitgtk:browserOptions": {"binary": MINIBROWSER, "args": ["--automation"]}}}},
                    session=False)["sessionId"]
                break
            except (OSError, RuntimeError):
                if time.time() > deadline or self.process.poll() is not None:
                    self.close()
                    raise RuntimeError("WebKitWebDriver did not start a MiniBrowser")
                time.sleep(0.1)
        self.closers.append(lambda: self.call("DELETE", ""))
        self.call("POST", "/timeouts", {"script": 60000})
        # The window's size, less what is not its view. The window has a least width
        # (its toolbar's), so a narrower view comes out at that width.
        rect = self.call("POST", "/window/rect", {"width": width, "height": height})
        inner = self.evaluate("[innerWidth, innerHeight]")
        wanted = {"width": width + rect["width"] - inner[0], "height": height + rect["height"] - inner[1]}
        if (wanted["width"], wanted["height"]) != (rect["width"], rect["height"]):
            self.call("POST", "/window/rect", wanted)

    def call(self, method, path, body=None, session=True):
        url = self.base + (f"/session/{self.session}" if session else "") + path
        request = urllib.request.Request(url, method=method, headers={"Content-Type": "application/json"},
                                         data=None if body is None else json.dumps(body).encode())
        try:
            with urllib.request.urlopen(request, timeout=120) as r:
                return json.load(r)["value"]
        except urllib.error.HTTPError as error:
            try:
                value = json.load(error)["value"]
            except ValueError:
                value = {"error": error.code, "message": ""}
            raise RuntimeError(f"{method} {path}: {value.get('error')}: {value.get('message')}") from None

    # The expression runs through an indirect eval, in the page's global scope as a
    # script would, its last statement's value returned.
    EVALUATE = """const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (0, eval)(arguments[0])).then(
        (value) => done({value: value === undefined ? null : value}),
        (error) => done({error: String(error && error.stack || error)}));"""

    def evaluate(self, expression):
        result = self.call("POST", "/execute/async", {"script": self.EVALUATE, "args": [expression]})
        if "error" in result:
            raise RuntimeError(f"{expression}: {result['error']}")
        return result["value"]

    def navigate(self, url):
        self.call("POST", "/url", {"url": url})

    def perform(self, actions):
        self.call("POST", "/actions", {"actions": actions})

    def screenshot(self):
        # The snapshot is of the frame last shown, which may predate the page's last
        # drawing: two frames let it reach the screen first, as a player sees it.
        self.evaluate("new Promise((shown) => requestAnimationFrame(() => requestAnimationFrame(shown)))")
        return base64.b64decode(self.call("GET", "/screenshot"))


def start_xvfb(owner, log):
    """A private X server for as long as the owner lives: its display name."""
    read, write = os.pipe()
    process = subprocess.Popen([XVFB, "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                               pass_fds=(write,), stdout=log, stderr=subprocess.STDOUT)
    os.close(write)
    owner.closers.append(lambda: end_process(process))
    number = b""
    with os.fdopen(read, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
    return f":{number.decode().strip()}"


def remove_folder(path):
    """Removes a browser's folder, once its last process has stopped writing there
    (a browser's helpers may outlive its main process by a moment)."""
    for _ in range(50):
        shutil.rmtree(path, ignore_errors=True)
        if not os.path.exists(path):
            return
        time.sleep(0.1)


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def end_process(process, group=False):
    """Ends a process that this module started (with its process group when it
    leads one), at once if it does not end in ten seconds."""
    if process.poll() is not None:
        return
    if group:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, 15)
    else:
        process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        if group:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, 9)
        else:
            process.kill()
        process.wait()


ENGINES = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}
