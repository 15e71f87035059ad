# SPDX-License-Identifier: MIT
"""Runs the behaviour cases' program in a page of headless Chromium: the folder
served on 127.0.0.1, the program's output (GoogleTest's) passed on from the page's
console, its exit status ours.

    run_behaviour.py FOLDER
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import browser  # noqa: E402

with browser.serve(sys.argv[1]) as url, browser.Browser(1) as b:
    b.send("Page.navigate", url=url)
    deadline = time.time() + 280
    status = None
    while time.time() < deadline:
        status = b.evaluate("typeof Tesselin === 'object' && Tesselin.exitStatus !== undefined ? Tesselin.exitStatus : null")
        if status is not None:
            break
        time.sleep(0.2)
    for line in b.console():
        print(line)
    for event in b.events:
        if event.get("method") == "Runtime.exceptionThrown":
            print("page error:", event["params"]["exceptionDetails"].get("exception", {}).get("description"))
    if status is None:
        print("the program did not end")
        sys.exit(1)
    sys.exit(status)
