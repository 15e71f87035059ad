#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The shipped files of a preset, built twice from the same sources: in two other
# folders, one after the other, with different time zones, locales and umasks, and
# (where the test runs as root) by two users. Each file must come out the same,
# byte for byte; where one does not, diffoscope (Debian's) says where they differ.
# Usage: reproducible.sh PRESET SOURCE_DIR WORK_DIR FILE...
#   FILE: a path in the preset's build folder, such as bin/Gravcol.dll or a glob
#   such as '*.deb'
set -euo pipefail
preset=$1 source=$(cd "$2" && pwd) work=$(realpath -m "$3")
shift 3

source "$(dirname "$0")/windows/checks.sh"

# The sources as they stand, committed or not (what git tracks and what it would
# track), each copy's files with the time of the copy, as a checkout has them; and
# the sources' time, the last commit's, as the build folder takes it.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH
rm -rf "$work"
mkdir -p "$work"
for copy in first second; do
  mkdir -p "$work/$copy/tesselin-sources-$copy"
  git -C "$source" ls-files -z --cached --others --exclude-standard |
    (cd "$source" && tar --null -T - -cf - 2>/dev/null) | tar -xmf - -C "$work/$copy/tesselin-sources-$copy"
  sleep 1
done

# The preset without its tests (the shipped files are the same either way), and its
# packages where it makes any.
build() {
  cd "$1"
  cmake --preset "$preset" -DTESSELIN_BUILD_TESTS=OFF >build.log 2>&1 &&
    cmake --build --preset "$preset" >>build.log 2>&1 &&
    if grep -q '^set(CPACK_GENERATOR' "build/$preset/CPackConfig.cmake" 2>/dev/null; then
      (cd "build/$preset" && cpack >>../../build.log 2>&1)
    fi
}
first=$work/first/tesselin-sources-first second=$work/second/tesselin-sources-second
(umask 022 && TZ=UTC LC_ALL=C build "$first") || {
  tail -20 "$first/build.log"
  exit 1
}
echo "first build in $first, by $(id -un)"
other=""
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null; then
  chown -R nobody "$work/second"
  other="setpriv --reuid=nobody --regid=$(id -g nobody) --clear-groups env HOME=$work/second"
fi
export -f build
export preset
(umask 077 && TZ=Pacific/Chatham LC_ALL=C.UTF-8 $other bash -c 'build "$0"' "$second") || {
  tail -20 "$second/build.log"
  exit 1
}
by=$(id -un)
[ -z "$other" ] || by=nobody
echo "second build in $second, by $by"

for pattern in "$@"; do
  found=0
  for file in "$first/build/$preset"/$pattern; do
    [ -e "$file" ] || continue
    found=1
    name=${file#"$first/build/$preset/"}
    if cmp -s "$file" "$second/build/$preset/$name"; then
      echo "$name: the same, $(stat -c %s "$file") bytes"
    else
      fail "$name differs between the two builds"
      if command -v diffoscope >/dev/null; then
        diffoscope --text - "$file" "$second/build/$preset/$name" | head -60 || true
      fi
    fi
  done
  [ "$found" -eq 1 ] || fail "no $pattern was built"
done
# The two builds are kept where they differ, for a closer look.
[ "$failures" -ne 0 ] || rm -rf "$work"
finish
