#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole test suite, twice: a normal build (with clang-tidy over its sources) and
# one under AddressSanitizer and UndefinedBehaviorSanitizer; then the Debian
# packages, built and checked; then Tesselin.exe and Gravcol.dll for 32-bit Windows
# and Gravcol.dll for 64-bit Windows, run under Wine; then a minute of libFuzzer on
# the engine's exports; last, the browser site (emscripten) played in headless
# Chromium, headless Firefox ESR and WebKitGTK. Warnings are errors in all of them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --workflow --preset default
# clang-tidy over the engine and the program, on the default build's compile commands
tools/tidy.sh build/default
cmake --workflow --preset asan
# tesselin, libgravcol1 and libgravcol-dev: the validators and lintian on them, their
# files, a third party's program built against them, the packaged game started
cmake --workflow --preset package
# Tesselin.exe and Gravcol.dll, cross-built with MinGW-w64 and tested under Wine
cmake --workflow --preset windows-x86
# Gravcol.dll for 64-bit programs
cmake --workflow --preset windows-x64
# the engine's seven exports under libFuzzer (clang), for 60 seconds
cmake --workflow --preset fuzz
# the browser site (emscripten), played in headless Chromium, Firefox ESR and WebKitGTK
cmake --workflow --preset web
