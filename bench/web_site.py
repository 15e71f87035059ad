# SPDX-License-Identifier: MIT
"""The browser site's figures, in one run of headless Chromium, headless Firefox ESR
and WebKitGTK side by side (a benchmark, not a test: it reports and asserts nothing):

- the site's size, each file gzipped at level 9, and the sum; and the part of it
  that a first visit fetches before the first frame (the resources that ended
  before it);
- navigation start to the first frame that shows the board, against a blank page's
  first frame, in each engine: the three browsers stay open and take their turns
  round by round, each round a blank page and then the game; medians;
- one Think of the engine module in the page, on the empty board with no random
  moves, as a median over batches, in each engine; compare with gravcol_bench's
  BM_ThinkExport/0 (the same call natively).

    /usr/bin/python3 bench/web_site.py build/web/site [ROUNDS] [GRAVCOL_BENCH]

Every load is a first visit in every engine alike: the benchmark's server sends
each file with Cache-Control: no-store, has no service worker to offer (its
registration fails), and puts the first-frame probe at the head of each page.
TESSELIN_BENCH_ENGINES (chromium,firefox,webkit unless set) names the engines.

With GRAVCOL_BENCH (build/default/bin/gravcol_bench) the native Think is timed
right after each engine's, in the same run, and the ratio printed: on a machine
shared with other work, figures taken minutes apart differ by more than the ratio
sought.
"""

import contextlib
import gzip
import http.server
import io
import os
import re
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

site = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
native_bench = sys.argv[3] if len(sys.argv) > 3 else None

total = 0
for folder, _, files in sorted(os.walk(site)):
    for name in sorted(files):
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            packed = len(gzip.compress(f.read(), 9, mtime=0))
        total += packed
        print(f"{os.path.relpath(path, site):24} {os.path.getsize(path):8} bytes, {packed:7} gzipped")
print(f"site: {total} bytes gzipped = {total / 1024:.1f} KiB")

# The first frame after the board is on the page, and a blank page's first frame.
FIRST_FRAME = """<script>
  new MutationObserver((_, observer) => {
    if (document.querySelector('.window.framed:not([hidden]) .client')) {
      observer.disconnect();
      requestAnimationFrame(() => { window.firstFrame = performance.now(); });
    }
  }).observe(document, {subtree: true, childList: true, attributes: true});
  if (location.pathname.endsWith('blank.html'))
    requestAnimationFrame(() => { window.firstFrame = performance.now(); });
</script>"""


class Fresh(browser.Quiet):
    """Every file anew, no service worker, the probe first in each page."""

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if path.endswith("service-worker.js"):
            self.send_error(404)
            return None
        if path.endswith("/") or path.endswith(".html"):
            page = os.path.join(path, "index.html") if os.path.isdir(path) else path
            with open(page, "rb") as f:
                body = f.read().replace(b"<head>", b"<head>" + FIRST_FRAME.encode(), 1)
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            return io.BytesIO(body)
        return super().send_head()


# One Think of the engine module in the page, in nanoseconds: the engines run a new
# module's code from a baseline compiler first and swap in optimised code when a
# background compile of the hot function ends, so the warm-up runs a second in
# slices, returning to the event loop between them as between a player's presses.
THINK = """(async () => {
          const engine = LDSO.loadedLibsByName['Gravcol.wasm'].module;
          const cell = window.benchCell = window.benchCell || Module._malloc(8);
          HEAP32[cell >> 2] = 100;
          HEAP32[(cell >> 2) + 1] = 0;
          engine.initBord();
          engine.setRndPer(cell + 4);
          const batch = 20000, batches = [];
          for (const end = performance.now() + 1000; performance.now() < end;) {
            for (let i = 0; i < 2000; ++i) engine.Think(cell);
            await new Promise((resolve) => setTimeout(resolve, 0));
          }
          for (let b = 0; b < 41; ++b) {
            const start = performance.now();
            for (let i = 0; i < batch; ++i) engine.Think(cell);
            batches.push((performance.now() - start) / batch);
            await new Promise((resolve) => setTimeout(resolve, 0));
          }
          batches.sort((x, y) => x - y);
          return batches[20] * 1e6;
        })()"""


def native_think():
    """BM_ThinkExport/0 of gravcol_bench: the same call natively, the median of 3."""
    out = subprocess.run([native_bench, "--benchmark_filter=ThinkExport/0$", "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true"], capture_output=True, text=True, check=True).stdout
    return float(re.search(r"BM_ThinkExport/0_median\s+([0-9.]+) ns", out).group(1))


engines = os.environ.get("TESSELIN_BENCH_ENGINES", "chromium,firefox,webkit").split(",")
with tempfile.TemporaryDirectory() as blank_folder, contextlib.ExitStack() as stack:
    with open(os.path.join(blank_folder, "blank.html"), "w") as f:
        f.write("<!DOCTYPE html><html lang='ja'><head><title>blank</title></head><body></body></html>")
    url = stack.enter_context(browser.serve(site, handler=Fresh))
    blank_url = stack.enter_context(browser.serve(blank_folder, handler=Fresh)) + "blank.html"
    browsers = {name: stack.enter_context(browser.ENGINES[name](1.0, 480, 560)) for name in engines}
    times = {name: {"game": [], "blank": []} for name in engines}
    for _ in range(rounds):
        for name, b in browsers.items():
            for kind, address in (("blank", blank_url), ("game", url)):
                b.navigate(address)
                times[name][kind].append(b.wait_for("window.firstFrame", timeout=30))
    # What the first frame waited for: the files fetched before it, gzipped, on
    # each engine's last visit of the game.
    for name, b in browsers.items():
        early = b.evaluate("""performance.getEntriesByType('resource').filter(e => e.responseEnd <= window.firstFrame)
          .map(e => new URL(e.name).pathname.slice(1))""")
        # service-worker.js is refused here (404), whatever the engine asked for.
        early = sorted(set(["index.html"] + [n for n in early if n and n != "service-worker.js"]))
        before = 0
        for n in early:
            with open(os.path.join(site, n), "rb") as f:
                before += len(gzip.compress(f.read(), 9, mtime=0))
        print(f"fetched before the first frame, {name:8}: {before / 1024:.1f} KiB gzipped ({', '.join(early)})")
    for name in engines:
        game, blank = statistics.median(times[name]["game"]), statistics.median(times[name]["blank"])
        print(f"first frame, {name:8}: game {game:6.1f} ms, blank page {blank:5.1f} ms, ratio {game / blank:.2f}"
              f" (medians of {rounds})")

    # Each engine's Think, and with GRAVCOL_BENCH the native one right after it,
    # in turn five times: the machine's other work comes and goes (a busy sibling
    # thread halves a core), so only figures taken side by side compare.
    for name, b in browsers.items():
        pairs = []
        for turn in range(5 if native_bench else 1):
            think = b.evaluate(THINK)
            native = native_think() if native_bench else None
            pairs.append((think, native))
        think = statistics.median(p[0] for p in pairs)
        print(f"Think in {name}: {think:.0f} ns (median of {len(pairs)} turns, each the median of 41 batches"
              f" of 20000 after a second's warm-up; empty board, player 100, no random moves)")
        if native_bench:
            native = statistics.median(p[1] for p in pairs)
            ratio = statistics.median(p[0] / p[1] for p in pairs)
            print(f"  natively: {native:.0f} ns (gravcol_bench BM_ThinkExport/0, median of {len(pairs)} turns);"
                  f" {name}/native {ratio:.2f} (median of the turns' ratios);"
                  f" turns: {', '.join(f'{t:.0f}/{n:.0f}' for t, n in pairs)}")
