#!/usr/bin/env bash
# The whole test suite, twice: a normal build and one under AddressSanitizer and
# UndefinedBehaviorSanitizer; then Tesselin.exe and Gravcol.dll for 32-bit Windows
# and Gravcol.dll for 64-bit Windows, run under Wine. Warnings are errors in all
# of them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --workflow --preset default
cmake --workflow --preset asan
# Tesselin.exe and Gravcol.dll, cross-built with MinGW-w64 and tested under Wine
cmake --workflow --preset windows-x86
# Gravcol.dll for 64-bit programs
cmake --workflow --preset windows-x64
