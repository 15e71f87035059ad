#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built Gravcol.dll, read with the cross toolchain's binutils, for what a
# program that loads it cannot see:
#  - its export table: exactly the seven plain names, with their ordinals;
#  - its imports: the system's own DLLs only;
#  - its import library: the names that C code compiled against gravcol.h
#    links to (stdcall's decorated ones on 32-bit Windows);
#  - its kind: PE32 for 32-bit Windows, PE32+ for x64.
# The bytes each export takes off the stack and the version resource are
# measured at run time by gravcol_wine_test.
# Usage: check_dll.sh Gravcol.dll libGravcol.dll.a BINUTILS_PREFIX [x86|x64]
set -euo pipefail
dll=$1 implib=$2 tools=$3 arch=${4:-x86}
objdump=${tools}objdump nm=${tools}nm

source "$(dirname "$0")/checks.sh"

# name, ordinal, argument bytes (the stdcall decoration: setStone@12)
exports="setStone 1 12
isSetStone 2 8
initBord 3 0
getBordState 4 8
isEndGame 5 12
Think 6 4
setRndPer 7 4"
system_dlls="KERNEL32.dll msvcrt.dll"

headers=$("$objdump" -p "$dll")

echo "== export table ($arch)"
magic=$(awk '/^Magic/ {print $2; exit}' <<<"$headers")
if [ "$arch" = x64 ]; then want_magic=020b; else want_magic=010b; fi
[ "$magic" = "$want_magic" ] || fail "the optional header's magic is $magic, not $want_magic"
sed -n '/^Name[[:space:]]/p; /^Ordinal Base/p' <<<"$headers"
sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers"
grep -q "^Name[[:space:]].* Gravcol.dll$" <<<"$headers" || fail "the export table does not name Gravcol.dll"
base=$(awk '/^Ordinal Base/ {print $3}' <<<"$headers")
# "[   5] Think": the index into the address table, ordinal minus base.
found=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" |
  awk -v base="$base" -F'[][]' '$2 ~ /^ *[0-9]+$/ {sub(/^ +/, "", $3); print $3, $2 + base}' | sort)
wanted=$(awk '{print $1, $2}' <<<"$exports" | sort)
[ "$found" = "$wanted" ] || fail "exports are
$found
instead of
$wanted"

check_imports "$headers" "$system_dlls"

echo "== import library"
symbols=$("$nm" "$implib")
while read -r name ordinal bytes; do
  if [ "$arch" = x64 ]; then symbol=$name; else symbol=_$name@$bytes; fi
  grep -q " T $symbol$" <<<"$symbols" || fail "the import library lacks $symbol"
done <<<"$exports"
grep ' T ' <<<"$symbols" | sed 's/^/    /'

finish
