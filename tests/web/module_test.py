# SPDX-License-Identifier: MIT
"""The engine's side module: its exports are exactly the seven functions, and every
function it imports is one that the program's main module exports.

    module_test.py Gravcol.wasm Tesselin.wasm Tesselin.js

What the program offers a side module is its wasm exports and the functions of its
JS part (time, in 3.1.6, is one of those).
"""

import re

import sys


def leb(data, pos):
    result = shift = 0
    while True:
        byte = data[pos]
        pos += 1
        result |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return result, pos


def name(data, pos):
    length, pos = leb(data, pos)
    return data[pos:pos + length].decode(), pos + length


def sections(data):
    if data[:4] != b"\0asm":
        raise ValueError("not a WebAssembly module")
    pos = 8
    while pos < len(data):
        kind = data[pos]
        size, pos = leb(data, pos + 1)
        yield kind, data[pos:pos + size]
        pos += size


def interface(path):
    """(functions imported from env, functions exported)"""
    data = open(path, "rb").read()
    imports, exports = set(), set()
    for kind, body in sections(data):
        if kind == 2:
            count, pos = leb(body, 0)
            for _ in range(count):
                module, pos = name(body, pos)
                field, pos = name(body, pos)
                what = body[pos]
                pos += 1
                if what == 0:
                    _, pos = leb(body, pos)
                    if module == "env":
                        imports.add(field)
                elif what == 1:
                    pos += 1
                    flags, pos = leb(body, pos)
                    _, pos = leb(body, pos)
                    if flags & 1:
                        _, pos = leb(body, pos)
                elif what == 2:
                    flags, pos = leb(body, pos)
                    _, pos = leb(body, pos)
                    if flags & 1:
                        _, pos = leb(body, pos)
                else:
                    pos += 2
        elif kind == 7:
            count, pos = leb(body, 0)
            for _ in range(count):
                field, pos = name(body, pos)
                what = body[pos]
                _, pos = leb(body, pos + 1)
                if what == 0:
                    exports.add(field)
    return imports, exports


def main():
    engine_imports, engine_exports = interface(sys.argv[1])
    program_imports, program_exports = interface(sys.argv[2])
    program_exports |= set(re.findall(r"function _(\w+)\(", open(sys.argv[3], encoding="utf-8").read()))
    seven = {"setStone", "isSetStone", "initBord", "getBordState", "isEndGame", "Think", "setRndPer"}
    # The loader's own entries (constructors, the wrappers of 64-bit arguments) are the
    # module's too.
    exported = {e for e in engine_exports if not e.startswith(("__", "dynCall_"))}
    failures = []
    if exported != seven:
        failures.append(f"the engine exports {sorted(exported)}, not the seven functions")
    missing = sorted(i for i in engine_imports if i not in program_exports)
    if missing:
        failures.append(f"the engine imports {missing}, which the program does not export")
    print("engine exports:", sorted(engine_exports))
    print("engine imports:", sorted(engine_imports))
    if failures:
        print("\n".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
