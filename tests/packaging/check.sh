#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks of the three Debian packages that cpack made:
#
#   check.sh metadata   desktop-file-validate and appstreamcli on the packaged files,
#                       the icons drawn, and what the entry and the metainfo refer to
#   check.sh contents   each package's files and relations, the engine's control files
#   check.sh lintian    lintian on the three packages
#   check.sh consumer   a C program built against the development package, once with
#                       pkg-config and once as a CMake project, run
#   check.sh program    the packaged game started with its packaged engine
#   check.sh changelog  CHANGELOG.md, the Debian changelog and the metainfo's
#                       releases name the same versions with the same dates
#
# CTest runs them in the build of the `package` preset, which sets PACKAGES (the
# folder of the .deb files), VERSION, ARCHITECTURE, LIBDIR (the library folder under
# /usr), APP_ID, PROBE (the window probe library), EXPECTED (this folder),
# SOURCE (the source tree) and CMAKE_GENERATOR. Each check unpacks the packages it needs into a scratch folder,
# as dpkg would install them under /; nothing is installed on the system.
set -euo pipefail
: "${PACKAGES:?}" "${VERSION:?}" "${ARCHITECTURE:?}" "${LIBDIR:?}" "${APP_ID:?}" "${PROBE:?}" "${EXPECTED:?}"
: "${CMAKE_GENERATOR:?}" "${SOURCE:?}"

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root

deb() { echo "$PACKAGES/${1}_${VERSION}_${ARCHITECTURE}.deb"; }

need() {
  local package
  for package; do
    if [ ! -f "$(deb "$package")" ]; then
      echo "no $(deb "$package"): build the packages first (cmake --workflow --preset package)" >&2
      exit 1
    fi
  done
}

unpack() {
  local package
  need "$@"
  for package; do dpkg-deb -x "$(deb "$package")" "$root"; done
}

# expect_line TEXT LABEL: TEXT holds the line LABEL: VALUE, for the VALUE in $3.
expect_line() {
  if ! grep -qxF -- "$2: $3" <<<"$1"; then fail "expected the line '$2: $3'"; fi
}

desktop_key() { sed -n "s/^$1=//p" "$root/usr/share/applications/$APP_ID.desktop"; }

check_metadata() {
  unpack tesselin
  local desktop=$root/usr/share/applications/$APP_ID.desktop
  local metainfo=$root/usr/share/metainfo/$APP_ID.metainfo.xml

  # desktop-file-validate answers warnings with status 0: any output is a failure.
  echo "\$ desktop-file-validate $APP_ID.desktop"
  local report
  report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
  [ -z "$report" ] || fail "desktop-file-validate: $report"
  echo "${report:-(nothing to report)}"

  # --strict fails on warnings and infos; pedantic hints are shown but pass.
  echo "\$ appstreamcli validate --no-net --strict --pedantic $APP_ID.metainfo.xml"
  appstreamcli validate --no-net --strict --pedantic "$metainfo" || fail "appstreamcli validate"

  # The icons: every size the theme looks for, and both drawings render.
  local icons=$root/usr/share/icons/hicolor size
  [ "$(desktop_key Icon)" = "$APP_ID" ] || fail "Icon=$(desktop_key Icon), not the id $APP_ID"
  for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
    [ -f "$icons/$size/apps/$APP_ID.png" ] || fail "no $size icon"
  done
  rsvg-convert -w 256 -h 256 "$icons/scalable/apps/$APP_ID.svg" >/dev/null || fail "scalable icon does not render"
  rsvg-convert -w 16 -h 16 "$icons/symbolic/apps/$APP_ID-symbolic.svg" >/dev/null ||
    fail "symbolic icon does not render"

  # What the entry and the metainfo refer to is in the package, under those names.
  local command
  command=$(desktop_key Exec)
  [ -x "$root/usr/games/$command" ] || fail "Exec=$command is no program in /usr/games"
  grep -qF "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
    fail "the metainfo launches no $APP_ID.desktop"
  grep -qF "<binary>$command</binary>" "$metainfo" || fail "the metainfo provides no binary $command"
  [ -f "$root/usr/share/man/man6/$command.6.gz" ] || fail "no manual page for $command"

  # The newest release in the metainfo and in the changelog is the packaged version.
  local release changelog
  release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
  [ "$release" = "$VERSION" ] || fail "the metainfo's newest release is $release, the package $VERSION"
  gzip -dc "$root/usr/share/doc/tesselin/changelog.gz" >"$scratch/changelog"
  changelog=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
  [ "$changelog" = "$VERSION" ] || fail "the changelog's newest entry is $changelog, the package $VERSION"
}

check_contents() {
  need tesselin libgravcol1 libgravcol-dev
  local package expected actual
  for package in tesselin libgravcol1 libgravcol-dev; do
    expected=$(grep -v '^#' "$EXPECTED/$package.files" |
      sed -e "s|@APP_ID@|$APP_ID|g" -e "s|@LIBDIR@|$LIBDIR|g" -e "s|@VERSION@|$VERSION|g" | sort)
    # dpkg-deb -c: mode, owner, size, date, time, ./path [-> target]
    actual=$(dpkg-deb -c "$(deb "$package")" |
      awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 ($1 ~ /^l/ ? " -> " $8 : "") }' | sort)
    echo "--- $package"
    echo "$actual"
    diff -u <(echo "$expected") <(echo "$actual") || fail "$package: files differ from $package.files"
  done

  field() { dpkg-deb -f "$(deb "$1")" "$2"; }
  # The game: its engine of the same version, and the libraries it links, as
  # dpkg-shlibdeps found them. The engine is loaded by name, so no scan sees it.
  [[ ", $(field tesselin Depends), " == *", libgravcol1 (= $VERSION), "* ]] ||
    fail "tesselin does not depend on libgravcol1 (= $VERSION)"
  [[ "$(field tesselin Depends)" == *"libqt6widgets6 (>= "* ]] || fail "tesselin: no computed Depends"
  [ "$(field tesselin Recommends)" = "fonts-noto-cjk" ] || fail "tesselin does not recommend fonts-noto-cjk"
  [ "$(field tesselin Section)" = "games" ] || fail "tesselin not in section games"
  [ "$(field libgravcol-dev Depends)" = "libgravcol1 (= $VERSION)" ] ||
    fail "libgravcol-dev does not depend on libgravcol1 (= $VERSION) alone"
  [ "$(field libgravcol-dev Section)" = "libdevel" ] || fail "libgravcol-dev not in section libdevel"
  [ "$(field libgravcol1 Section)" = "libs" ] || fail "libgravcol1 not in section libs"
  [[ "$(field libgravcol1 Depends)" =~ ^libc6\ \(\>=\ [0-9.]+\)$ ]] ||
    fail "libgravcol1: Depends '$(field libgravcol1 Depends)', not the C library alone"

  # The engine's control files: shlibs, symbols and the ldconfig trigger, and no
  # maintainer script (the trigger replaces the ldconfig calls).
  local engine members
  engine=$(deb libgravcol1)
  members=$(dpkg-deb --ctrl-tarfile "$engine" | tar -t | sed 's|^\./||' | grep . | sort | tr '\n' ' ')
  [ "$members" = "control md5sums shlibs symbols triggers " ] || fail "libgravcol1 control files: $members"
  [ "$(dpkg-deb -I "$engine" shlibs | grep -v '^#')" = "libGravcol 1 libgravcol1 (>= $VERSION)" ] ||
    fail "libgravcol1 shlibs: $(dpkg-deb -I "$engine" shlibs)"
  dpkg-deb -I "$engine" triggers | grep -qx 'activate-noawait ldconfig' || fail "libgravcol1: no ldconfig trigger"
  # The symbols file lists exactly what the library exports.
  unpack tesselin libgravcol1
  local exported listed
  exported=$(nm -D --defined-only "$root/usr/$LIBDIR/libGravcol.so.1" | awk '{ print $3 }' | sort)
  listed=$(dpkg-deb -I "$engine" symbols | sed -n 's/^ \([^@ ]*\)@Base .*/\1/p' | sort)
  diff -u <(echo "$listed") <(echo "$exported") || fail "libgravcol1: the symbols file and the exports differ"

  # No search path in the program or the library: the engine lies in the loader's own
  # folder. (lintian lets a path relative to $ORIGIN pass.)
  local elf
  for elf in usr/games/tesselin "usr/$LIBDIR/libGravcol.so.$VERSION"; do
    if readelf -d "$root/$elf" | grep -E 'RPATH|RUNPATH'; then fail "/$elf carries a search path"; fi
  done
}

check_lintian() {
  echo "\$ lintian --fail-on error,warning --display-info --pedantic" \
    "$(basename "$(deb tesselin)")" "$(basename "$(deb libgravcol1)")" "$(basename "$(deb libgravcol-dev)")"
  lintian --fail-on error,warning --display-info --pedantic \
    "$(deb tesselin)" "$(deb libgravcol1)" "$(deb libgravcol-dev)" || fail "lintian"
}

# run_consumer PROGRAM: runs the program against the staged engine; it prints two
# known answers of the engine and ends with status 0 when both are right.
run_consumer() {
  local output
  output=$(LD_LIBRARY_PATH="$root/usr/$LIBDIR" "$1") || fail "$1 ended with status $?: $output"
  echo "$output"
  expect_line "$output" "Think on the empty board" "59"
  expect_line "$output" "stones placed" "4, four in a row: 1"
}

check_consumer() {
  unpack libgravcol1 libgravcol-dev
  local libdir=$root/usr/$LIBDIR

  # pkg-config, as the README's command, with the scratch folder standing in for /.
  local flags
  flags=$(PKG_CONFIG_SYSROOT_DIR="$root" PKG_CONFIG_LIBDIR="$libdir/pkgconfig" \
    PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 PKG_CONFIG_ALLOW_SYSTEM_LIBS=1 pkg-config --cflags --libs gravcol)
  echo "\$ cc app.c \$(pkg-config --cflags --libs gravcol)    # $flags"
  [[ " $flags " == *" -I$root/usr/include "* && " $flags " == *" -L$libdir "* ]] ||
    fail "pkg-config names other folders than the package's: $flags"
  # shellcheck disable=SC2086 # the flags are words
  cc -std=c11 -Wall -Wextra -Werror -pedantic "$EXPECTED/consumer/app.c" $flags -o "$scratch/app" ||
    fail "the program does not build with pkg-config's flags"
  [ ! -x "$scratch/app" ] || run_consumer "$scratch/app"

  # Loaded by name at run time: the header alone from pkg-config.
  local cflags output
  cflags=$(PKG_CONFIG_SYSROOT_DIR="$root" PKG_CONFIG_LIBDIR="$libdir/pkgconfig" \
    PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 pkg-config --cflags gravcol)
  echo "\$ cc load.c \$(pkg-config --cflags gravcol)    # $cflags"
  # shellcheck disable=SC2086 # the flags are words
  if cc -std=c11 -Wall -Wextra -Werror "$EXPECTED/consumer/load.c" $cflags -o "$scratch/load"; then
    output=$(LD_LIBRARY_PATH="$libdir" "$scratch/load") || fail "load ended with status $?: $output"
    echo "$output"
    expect_line "$output" "placed" "1"
  else
    fail "the program that loads the engine by name does not build"
  fi

  # find_package(Gravcol), from the package and from nowhere else.
  echo "\$ cmake -DCMAKE_PREFIX_PATH=<package>/usr consumer    # find_package(Gravcol 1), Gravcol::Gravcol"
  cmake -S "$EXPECTED/consumer" -B "$scratch/cmake" -G "$CMAKE_GENERATOR" -DCMAKE_PREFIX_PATH="$root/usr" \
    -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" >"$scratch/cmake.log" || {
    cat "$scratch/cmake.log"
    fail "find_package(Gravcol) failed"
    return
  }
  local found
  found=$(sed -n 's/^Gravcol_DIR:PATH=//p' "$scratch/cmake/CMakeCache.txt")
  [ "$found" = "$libdir/cmake/Gravcol" ] || fail "find_package found Gravcol in $found"
  cmake --build "$scratch/cmake" >"$scratch/build.log" || {
    cat "$scratch/build.log"
    fail "the CMake project does not build"
    return
  }
  run_consumer "$scratch/cmake/app"
}

check_program() {
  unpack tesselin libgravcol1
  local libdir=$root/usr/$LIBDIR output
  # The program carries no search path: in a system the engine lies in the loader's
  # own folder, here LD_LIBRARY_PATH points at the unpacked one.
  echo "\$ QT_QPA_PLATFORM=offscreen LD_LIBRARY_PATH=<package>/usr/$LIBDIR LD_PRELOAD=<probe> /usr/games/tesselin"
  output=$(QT_QPA_PLATFORM=offscreen LD_LIBRARY_PATH="$libdir" LD_PRELOAD="$PROBE" \
    timeout 120 "$root/usr/games/tesselin" 2>&1) ||
    fail "the program ended with status $?"
  echo "$output"
  expect_line "$output" "window" "Tesselin Game"
  # The engine it runs is the packaged one, by the loader's name for it, by the file
  # it is mapped from and by its build id.
  expect_line "$output" "engine" "$libdir/libGravcol.so.1"
  expect_line "$output" "engine file" "$(readlink -f "$libdir/libGravcol.so.1")"
  local id
  id=$(readelf -n "$libdir/libGravcol.so.1" | sed -n 's/^ *Build ID: *//p')
  [ -n "$id" ] || fail "the packaged engine has no build id"
  expect_line "$output" "engine build id" "$id"
  # X11 desktops match the window to the entry by its class, the application name.
  expect_line "$output" "application name" "$(desktop_key StartupWMClass)"
  # Wayland desktops match it by the desktop file name.
  expect_line "$output" "desktop file name" "$APP_ID"
}

# CHANGELOG.md, the Debian changelog and the metainfo: the same releases, newest first,
# each as "VERSION DATE".
check_changelog() {
  local debian metainfo changes
  debian=$(dpkg-parsechangelog -l "$SOURCE/packaging/debian/changelog" --all --format rfc822 |
    awk '/^Version: / { v = $2 } /^Date: / { sub(/^Date: /, ""); print v "\t" $0 }' |
    while IFS=$'\t' read -r version date; do echo "$version $(date -u -d "$date" +%F)"; done)
  metainfo=$(grep -o '<release version="[^"]*" date="[^"]*"' "$SOURCE/game/$APP_ID.metainfo.xml.in" |
    sed 's/<release version="\([^"]*\)" date="\([^"]*\)"/\1 \2/')
  # "## 1.0.0.1 — 2026-12-18"
  changes=$(sed -n 's/^## \([^ ]*\) — \([0-9-]*\)$/\1 \2/p' "$SOURCE/CHANGELOG.md")
  echo "--- CHANGELOG.md"
  echo "$changes"
  [ -n "$changes" ] || fail "CHANGELOG.md names no release"
  diff -u --label CHANGELOG.md --label packaging/debian/changelog <(echo "$changes") <(echo "$debian") ||
    fail "CHANGELOG.md and the Debian changelog name other releases"
  diff -u --label CHANGELOG.md --label "$APP_ID.metainfo.xml.in" <(echo "$changes") <(echo "$metainfo") ||
    fail "CHANGELOG.md and the metainfo name other releases"
  [ "$(head -n 1 <<<"$changes" | cut -d' ' -f1)" = "$VERSION" ] ||
    fail "the newest release of CHANGELOG.md is not the project's version $VERSION"
}

case "${1:-}" in
  metadata) check_metadata ;;
  contents) check_contents ;;
  lintian) check_lintian ;;
  consumer) check_consumer ;;
  program) check_program ;;
  changelog) check_changelog ;;
  *)
    echo "usage: $0 metadata|contents|lintian|consumer|program|changelog" >&2
    exit 2
    ;;
esac
exit "$failed"
