# SPDX-License-Identifier: MIT
"""Nothing of the tests ships: the program that is installed or put on the site holds
none of the hooks that only the tests link.

    shipped_symbols_test.py nm NM PROGRAM TEST_LIBRARY...
        Every global function or data object that a test-only library defines is a
        hook; the program's symbol table must name none of them.
    shipped_symbols_test.py wasm PROGRAM.wasm TEST_PROGRAM.wasm NAME...
        Each NAME is an export that only the tests' build of the program has; the
        test build must export it (else this reader is wrong) and the program not.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "web"))
import module_test  # noqa: E402  (the WebAssembly reader)

# nm's letters for what a library defines for others: code, data, read-only data,
# zero-filled data. Weak definitions (W, V: inline functions and templates the
# library happens to instantiate) belong to whoever uses them and are left out.
DEFINED = set("TDRB")


def defined(nm, path):
    """{mangled name: demangled name} of the global definitions in an object or library."""
    out = subprocess.run([nm, "--defined-only", "--format=posix", path], check=True, capture_output=True,
                         text=True).stdout
    names = [fields[0] for fields in (line.split() for line in out.splitlines())
             if len(fields) >= 2 and fields[1] in DEFINED]
    demangled = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                               text=True).stdout.splitlines() if names else []
    return dict(zip(names, demangled if len(demangled) == len(names) else names))


def all_symbols(nm, path):
    out = subprocess.run([nm, "--format=posix", path], check=True, capture_output=True, text=True).stdout
    return {line.split()[0] for line in out.splitlines() if line.split()}


def check_native(nm, program, libraries):
    hooks = {}
    for library in libraries:
        hooks.update(defined(nm, library))
    if not hooks:
        print(f"FAIL: the test-only libraries define nothing: {libraries}")
        return 1
    symbols = all_symbols(nm, program)
    if not symbols:
        print(f"FAIL: {program} has no symbol table, so nothing can be checked")
        return 1
    shipped = sorted(hooks[name] for name in hooks if name in symbols)
    print(f"{len(hooks)} test hooks, {len(symbols)} symbols in {os.path.basename(program)}")
    for name in shipped:
        print(f"FAIL: {os.path.basename(program)} holds the test hook {name}")
    return 1 if shipped else 0


def check_wasm(program, test_program, names):
    _, exports = module_test.interface(program)
    _, test_exports = module_test.interface(test_program)
    failures = 0
    for name in names:
        if name not in test_exports:
            print(f"FAIL: the test build {test_program} does not export {name}")
            failures += 1
        if name in exports:
            print(f"FAIL: {os.path.basename(program)} exports the test hook {name}")
            failures += 1
    print(f"{os.path.basename(program)} exports: {', '.join(sorted(exports))}")
    return 1 if failures else 0


def main(argv):
    if len(argv) >= 4 and argv[1] == "nm":
        return check_native(argv[2], argv[3], argv[4:])
    if len(argv) >= 4 and argv[1] == "wasm":
        return check_wasm(argv[2], argv[3], argv[4:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
