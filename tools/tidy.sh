#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clang-tidy over the sources that ship (the engine and the program), with the
# checks of .clang-tidy and every warning an error. Needs the compile commands of
# a configured build (default: build/default).
#
# What it prints is what failed and a summary: run-clang-tidy's line per file
# (the command it runs) and clang's "N warnings generated." (the count of
# diagnostics in system and Qt headers, which the checks' header filter leaves
# unreported) are dropped, the diagnostics themselves are not.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
status=0
# run-clang-tidy always asks for colour, so a dropped line may begin with the reset
# that ends the diagnostic before it: that is kept, the rest of the line goes.
noise='(clang-tidy-14 .* -quiet .*|[0-9]+ warnings? generated\.)'
run-clang-tidy-14 -p "$build" -quiet "$(pwd)/(engine|game)/.*\.(cpp|c)$" 2>&1 |
  sed -E -e "/^$noise\$/d" -e "s/^((\x1b\[[0-9;]*m)+)$noise\$/\1/" || status=$?
if [ "$status" -ne 0 ]; then
  echo "clang-tidy: the warnings above are errors" >&2
  exit 1
fi
echo "clang-tidy: no warnings in engine/ and game/"
