#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release archive as a player downloads it: made with CPack from the build, it
# holds one folder with exactly Tesselin.exe, Gravcol.dll (the build's files,
# stripped: no symbols, no debug sections) and README.txt (Windows line ends), and is
# unzipped into UNZIP_DIR, where the screenshot check then starts the game.
# BINUTILS is the cross toolchain's prefix (i686-w64-mingw32-).
# Usage: archive_check.sh BUILD_DIR UNZIP_DIR BINUTILS
set -euo pipefail
build=$(cd "$1" && pwd) unzip=$2 binutils=$3

source "$(dirname "$0")/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack --config CPackConfig.cmake -B "$work" >"$work/cpack.log") || {
  cat "$work/cpack.log"
  exit 1
}
archives=("$work"/*.zip)
[ ${#archives[@]} -eq 1 ] && [ -f "${archives[0]}" ] || fail "not one ZIP archive: ${archives[*]}"
archive=${archives[0]}
echo "archive $(basename "$archive")"
listing=$(cmake -E tar tf "$archive" | sort)
sed 's/^/    /' <<<"$listing"
folder=$(basename "$archive" .zip)
expected=$(printf '%s\n' "$folder/Gravcol.dll" "$folder/README.txt" "$folder/Tesselin.exe")
[ "$listing" = "$expected" ] || fail "the archive holds
$listing
instead of
$expected"

rm -rf "$unzip"
mkdir -p "$unzip"
(cd "$unzip" && cmake -E tar xf "$archive")
for file in Tesselin.exe Gravcol.dll; do
  shipped=$unzip/$folder/$file
  # The build's file, stripped as the archive strips it: the same bytes but for the
  # time stamp of the PE header, which strip sets anew; stripped once more with one
  # fixed stamp, the two must be equal.
  SOURCE_DATE_EPOCH=0 "${binutils}strip" --strip-all -o "$work/$file.build" "$build/bin/$file"
  SOURCE_DATE_EPOCH=0 "${binutils}strip" --strip-all -o "$work/$file.shipped" "$shipped"
  cmp -s "$work/$file.shipped" "$work/$file.build" || fail "$file is not the build's, stripped"
  sections=$("${binutils}objdump" -h "$shipped" | awk '$2 ~ /^\./ { print $2 }' | tr '\n' ' ')
  [[ " $sections" != *" .debug"* ]] || fail "$file keeps debug sections: $sections"
  "${binutils}nm" "$shipped" 2>&1 | grep -q 'no symbols' || fail "$file keeps a symbol table"
  echo "$file $(stat -c %s "$shipped") bytes, sections: $sections"
done
grep -q $'\r$' "$unzip/$folder/README.txt" || fail "README.txt has no Windows line ends"
grep -q "MIT" "$unzip/$folder/README.txt" || fail "README.txt names no licence"
# The screenshot check finds the game here.
ln -sfn "$folder" "$unzip/game"

finish
