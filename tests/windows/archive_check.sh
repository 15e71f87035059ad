#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release archive as a player downloads it: made with CPack from the build, it
# holds one folder with exactly Tesselin.exe, Gravcol.dll (the very files of the
# build) and README.txt (Windows line ends), and is unzipped into UNZIP_DIR, where
# the screenshot check then starts the game.
# Usage: archive_check.sh BUILD_DIR UNZIP_DIR
set -euo pipefail
build=$(cd "$1" && pwd) unzip=$2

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
  cmp -s "$unzip/$folder/$file" "$build/bin/$file" || fail "$file is not the build's"
done
grep -q $'\r$' "$unzip/$folder/README.txt" || fail "README.txt has no Windows line ends"
grep -q "MIT" "$unzip/$folder/README.txt" || fail "README.txt names no licence"
# The screenshot check finds the game here.
ln -sfn "$folder" "$unzip/game"

finish
