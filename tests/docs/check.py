#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The README and the pages of docs/ against the source tree they describe.

    check.py SOURCE

- Each example program that the builds compile and run is one of the pages' code
  blocks exactly, but for the file's licence line, so that what a reader copies is
  what is tested.
- Every link into the tree names a file or folder that is there, and a link with a
  #fragment a heading of that page (as GitHub makes a heading's anchor).
- Every preset that a command names is a preset of that kind in CMakePresets.json.
- Every file of the source tree that a shell block names is there.
- Every page of docs/ is linked from the README.
"""
import json
import os
import re
import sys

EXAMPLES = ["tests/packaging/consumer/app.c", "tests/packaging/consumer/load.c",
            "tests/packaging/consumer/CMakeLists.txt", "tests/windows/load_dll.c"]
# Folders of the source tree whose files the commands name; build/ is made by them.
SOURCE_FOLDERS = ("tools", "tests", "bench", "game", "engine", "cmake", "packaging", "docs")


def parse(text):
    """The page's code blocks as (language, body), and its text outside them."""
    blocks, prose, body, language = [], [], None, ""
    for line in text.splitlines(keepends=True):
        if line.startswith("```"):
            if body is None:
                body, language = [], line[3:].strip()
            else:
                blocks.append((language, "".join(body)))
                body = None
        elif body is None:
            prose.append(line)
        else:
            body.append(line)
    return blocks, "".join(prose)


def anchor(heading):
    """GitHub's anchor of a heading: lower case, punctuation dropped, spaces as hyphens."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors(prose):
    return {anchor(match) for match in re.findall(r"^#{1,6} (.*)$", prose, re.M)}


def main():
    top = os.path.abspath(sys.argv[1])
    pages = ["README.md"] + sorted(os.path.join("docs", name) for name in os.listdir(os.path.join(top, "docs"))
                                   if name.endswith(".md"))
    parsed = {}
    for page in pages:
        with open(os.path.join(top, page), encoding="utf-8") as text:
            parsed[page] = parse(text.read())
    with open(os.path.join(top, "CMakePresets.json")) as presets_file:
        presets = json.load(presets_file)
    kinds = {kind: {preset["name"] for preset in presets.get(kind + "Presets", [])}
             for kind in ("configure", "build", "test", "package", "workflow")}

    failures = []
    for example in EXAMPLES:
        with open(os.path.join(top, example), encoding="utf-8") as text:
            shown = "".join(text.readlines()[1:])
        where = [page for page in pages if any(body == shown for _, body in parsed[page][0])]
        if where:
            print(f"{', '.join(where)} shows {example}")
        else:
            failures.append(f"no page shows {example} as it is")

    for page in pages:
        blocks, prose = parsed[page]
        folder = os.path.dirname(page)
        for target in re.findall(r"\]\(([^)\s]+)\)", re.sub(r"`[^`]*`", "", prose)):
            if re.match(r"[a-z]+:", target):
                continue
            path, _, fragment = target.partition("#")
            named = os.path.normpath(os.path.join(folder, path)) if path else page
            if not os.path.exists(os.path.join(top, named)):
                failures.append(f"{page}: the link {target} names no file of the tree")
                continue
            if fragment and fragment not in anchors(parsed[named][1] if named in parsed else ""):
                failures.append(f"{page}: the link {target} names no heading of {named}")

        commands = prose + "".join(body for _, body in blocks)
        for kind, name in re.findall(r"cmake\s+(?:--(workflow|build|test)\s+)?--preset[\s=]+([\w-]+)", commands):
            if name not in kinds[kind or "configure"]:
                failures.append(f"{page}: the {kind or 'configure'} preset {name} is not in CMakePresets.json")
        for name in re.findall(r"ctest\s+--preset[\s=]+([\w-]+)", commands):
            if name not in kinds["test"]:
                failures.append(f"{page}: the test preset {name} is not in CMakePresets.json")
        for language, body in blocks:
            if language != "sh":
                continue
            for path in re.findall(r"(?:^|[\s'\"(=<])((?:%s)/[\w./-]+)" % "|".join(SOURCE_FOLDERS), body, re.M):
                if not os.path.exists(os.path.join(top, path)):
                    failures.append(f"{page}: a command names {path}, which is not in the tree")

    from_readme = {os.path.normpath(target.partition("#")[0])
                   for target in re.findall(r"\]\(([^)\s]+)\)", parsed["README.md"][1])}
    failures += [f"README.md does not link {page}" for page in pages[1:] if page not in from_readme]

    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    print(f"{len(pages)} pages checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
