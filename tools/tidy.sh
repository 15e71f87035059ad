#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clang-tidy over the sources that ship (the engine and the program), with the
# checks of .clang-tidy and every warning an error. Needs the compile commands of
# a configured build (default: build/default).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
run-clang-tidy-14 -p "$build" -quiet "$(pwd)/(engine|game)/.*\.(cpp|c)$"
