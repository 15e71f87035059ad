# SPDX-License-Identifier: MIT
"""The browser site's figures, in one run of headless Chromium (a benchmark, not a
test: it reports and asserts nothing):

- the site's size, each file gzipped at level 9, and the sum; and the part of it
  that a first visit fetches before the first frame (the resources that ended
  before it);
- navigation start to the first frame that shows the board, against a blank page's
  first frame, loaded in turn in the same browser; medians;
- one Think of the engine module in the page, on the empty board with no random
  moves, as a median over batches; compare with gravcol_bench's
  BM_ThinkExport/0 (the same call natively).

    /usr/bin/python3 bench/web_site.py build/web/site [ROUNDS] [GRAVCOL_BENCH]

With GRAVCOL_BENCH (build/default/bin/gravcol_bench) the native Think is timed
right after the page's, in the same run, and the ratio printed: on a machine shared
with other work, figures taken minutes apart differ by more than the ratio sought.
"""

import gzip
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
FIRST_FRAME = """
  new MutationObserver((_, observer) => {
    if (document.querySelector('.window.framed:not([hidden]) .client')) {
      observer.disconnect();
      requestAnimationFrame(() => { window.firstFrame = performance.now(); });
    }
  }).observe(document, {subtree: true, childList: true, attributes: true});
  if (location.pathname.endsWith('blank.html'))
    requestAnimationFrame(() => { window.firstFrame = performance.now(); });
"""

# One Think of the engine module in the page, in nanoseconds: V8 runs a new module's
# code from its baseline compiler first and swaps in the optimised code when a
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


with tempfile.TemporaryDirectory() as blank_folder:
    with open(os.path.join(blank_folder, "blank.html"), "w") as f:
        f.write("<!DOCTYPE html><html lang='ja'><title>blank</title><body></body></html>")
    with browser.serve(site) as url, browser.serve(blank_folder) as blank_url, browser.Browser(1) as b:
        b.send("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME)
        # Caches off and the service worker passed by: every load fetches the site
        # anew from the server, as a first visit does.
        b.send("Network.enable")
        b.send("Network.setCacheDisabled", cacheDisabled=True)
        b.send("Network.setBypassServiceWorker", bypass=True)
        times = {"game": [], "blank": []}
        for _ in range(rounds):
            for kind, address in (("blank", blank_url + "blank.html"), ("game", url)):
                b.send("Page.navigate", url=address)
                times[kind].append(b.wait_for("window.firstFrame", timeout=30))
        # What the first frame waited for: the files fetched before it, gzipped.
        early = b.evaluate("""performance.getEntriesByType('resource').filter(e => e.responseEnd <= window.firstFrame)
          .map(e => new URL(e.name).pathname.slice(1))""")
        early = sorted(set(["index.html"] + [name for name in early if name]))
        before = 0
        for name in early:
            with open(os.path.join(site, name), "rb") as f:
                before += len(gzip.compress(f.read(), 9, mtime=0))
        print(f"fetched before the first frame: {before / 1024:.1f} KiB gzipped ({', '.join(early)})")
        game, blank = statistics.median(times["game"]), statistics.median(times["blank"])
        print(f"first frame: game {game:.1f} ms, blank page {blank:.1f} ms, ratio {game / blank:.2f}"
              f" (medians of {rounds})")

        # The page's Think, and with GRAVCOL_BENCH the native one right after it, in
        # turn five times: the machine's other work comes and goes (a busy sibling
        # thread halves a core), so only figures taken side by side compare.
        pairs = []
        for turn in range(5 if native_bench else 1):
            think = b.evaluate(THINK)
            native = native_think() if native_bench else None
            pairs.append((think, native))
        think = statistics.median(p[0] for p in pairs)
        print(f"Think in the browser: {think:.0f} ns (median of {len(pairs)} turns, each the median of 41 batches"
              f" of 20000 after a second's warm-up; empty board, player 100, no random moves)")
        if native_bench:
            native = statistics.median(p[1] for p in pairs)
            ratio = statistics.median(p[0] / p[1] for p in pairs)
            print(f"Think natively: {native:.0f} ns (gravcol_bench BM_ThinkExport/0, median of {len(pairs)} turns);"
                  f" browser/native {ratio:.2f} (median of the turns' ratios);"
                  f" turns: {', '.join(f'{t:.0f}/{n:.0f}' for t, n in pairs)}")
