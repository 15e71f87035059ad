#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built Tesselin.exe, read with the cross toolchain's binutils:
#  - a window program (the GUI subsystem), not a console one;
#  - its imports: the system's own DLLs only, none of MinGW's runtime DLLs;
#  - its resources: the pictures (BMPs) under the names the program looks them up by,
#    the version resource with the project's version, and the manifest with its
#    DPI awareness.
# Usage: check_exe.sh Tesselin.exe BINUTILS_PREFIX "1, 0, 0, 1"
set -euo pipefail
exe=$1 tools=$2 version_text=$3
objdump=${tools}objdump objcopy=${tools}objcopy strings=${tools}strings

source "$(dirname "$0")/checks.sh"

headers=$("$objdump" -p "$exe")

echo "== subsystem"
grep '^Subsystem' <<<"$headers"
grep -q '^Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a window program"

check_imports "$headers" "KERNEL32.dll USER32.dll GDI32.dll msvcrt.dll"

echo "== resources"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$objcopy" -O binary -j .rsrc "$exe" "$work/rsrc.bin"
"$strings" -el "$work/rsrc.bin" >"$work/wide.txt"
"$strings" -n 6 "$work/rsrc.bin" >"$work/narrow.txt"
for name in ART_BACKGROUND ART_TILES ART_MARKS ART_BANNER ART_ABOUT; do
  # -w: a name's length, stored before it, may read as a tab or a line feed.
  grep -qw "$name" "$work/wide.txt" || fail "no picture resource $name"
done
while IFS='|' read -r key value; do
  got=$(awk -v k="$key" 'prev == k {print; exit} {prev = $0}' "$work/wide.txt")
  echo "    $key: $got"
  [ "$got" = "$value" ] || fail "$key is '$got', not '$value'"
done <<EOF2
FileDescription|Tesselin
FileVersion|$version_text
InternalName|Tesselin
OriginalFilename|Tesselin.exe
ProductVersion|$version_text
EOF2
for setting in 'PerMonitorV2' 'true/pm' 'Microsoft.Windows.Common-Controls' 'asInvoker'; do
  grep -q "$setting" "$work/narrow.txt" || fail "the manifest lacks $setting"
done
# The icon's images, each a whole PNG file; the pictures are BMPs, which the program
# decodes itself, so none of them may be a PNG.
pngs=$(grep -ao 'IEND' "$work/rsrc.bin" | wc -l)
echo "    $pngs PNG files"
[ "$pngs" -eq 4 ] || fail "$pngs PNG files in the resources, not the 4 icon sizes"

finish
