#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The documentation's table of the Windows release's sizes against the files this
# build makes: the archive that cpack makes, the files in it, and the build's own
# Gravcol.dll. The table is found by the line that names this script (in README.md
# or a page under docs/), one row a file, "| `NAME`..., what it is | BYTES |".
# Usage: size_table_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)

source "$(dirname "$0")/checks.sh"

page=$(grep -l -r --include='*.md' 'size_table_check.sh' "$source/README.md" "$source/docs" 2>/dev/null | head -1)
[ -n "$page" ] || {
  echo "FAIL no page holds the table of sizes"
  exit 1
}
# The rows after the marker, up to the first line that is no row.
rows=$(awk '/size_table_check\.sh/ {found = 1; next} found && /^\|/ {print; seen = 1; next} found && seen {exit}' "$page")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack --config CPackConfig.cmake -B "$work" >"$work/cpack.log") || {
  cat "$work/cpack.log"
  exit 1
}
archive=$(ls "$work"/*.zip)
mkdir "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "$archive")

checked=0
while IFS= read -r row; do
  name=$(sed -n 's/^| `\([^`]*\)`.*/\1/p' <<<"$row")
  bytes=$(awk -F'|' '{gsub(/[ ,]/, "", $3); print $3}' <<<"$row")
  [ -n "$name" ] && [[ $bytes =~ ^[0-9]+$ ]] || continue
  case $name in
  *.zip) file=$archive ;;
  build/*/bin/*) file=$build/bin/${name##*/} ;;
  *) file=$(find "$work/unzipped" -name "$name" | head -1) ;;
  esac
  if [ -z "$file" ] || [ ! -f "$file" ]; then
    fail "$name: no such file is built"
    continue
  fi
  size=$(stat -c %s "$file")
  checked=$((checked + 1))
  if [ "$size" -eq "$bytes" ]; then
    echo "$name: $bytes bytes, as the table says"
  else
    fail "$name: $size bytes, where the table in ${page#"$source/"} says $bytes"
  fi
done <<<"$rows"
[ "$checked" -ge 5 ] || fail "the table names $checked of the five files"
finish
