#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tesselin.exe as a player meets it, under Wine on the session's X server: the real
# window is found by its caption, a real pointer click (xdotool) lands on the
# bottom cell of column 3, and a screenshot of the screen (ImageMagick's import)
# must show the person's circle there and the computer's cross on one other cell,
# every other cell empty, and the menu bar's Japanese captions as text rather than
# as the boxes of missing glyphs.
# Usage: screenshot_check.sh SESSION_DIR BIN_DIR TILES_PNG SCREENSHOT_PNG
set -euo pipefail
session=$(cd "$1" && pwd) bin=$2 tiles=$(realpath "$3") shot=$(realpath -m "$4")
here=$(cd "$(dirname "$0")" && pwd)
run() { bash "$here/wine_session.sh" run "$session" "$@"; }

source "$(dirname "$0")/checks.sh"

# The pixel at (x, y) of a PNG as RRGGBB.
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }

# The tiles' fields, a few pixels in from a tile's corner: empty, circle, cross.
empty=$(pixel "$tiles" 3 3) circle=$(pixel "$tiles" 25 3) cross=$(pixel "$tiles" 47 3)
echo "tile fields: empty $empty, circle $circle, cross $cross"

start_tesselin "$bin" "$shot.log"
echo "window $window at $X,$Y, $WIDTH x $HEIGHT"
# The X window holds the client area at its bottom, the menu bar above it and,
# where Wine draws the frame itself, a border around both.
border=$(((WIDTH - 195) / 2))
left=$((X + border)) top=$((Y + HEIGHT - border - 312)) menu=$((HEIGHT - 2 * border - 312))
[ "$WIDTH" -ge 195 ] && [ "$menu" -gt 0 ] || fail "the window is $WIDTH x $HEIGHT, too small for its client area"

# The board surface lies at (10, 22) of the client area, cell (c, r) 6 + 20 c, 6 +
# 20 r into it; the press goes to the middle of cell (3, 7).
run xdotool mousemove --sync $((left + 10 + 6 + 60 + 10)) $((top + 22 + 6 + 140 + 10)) click 1

# The computer answers at once; the screen shows it when Wine has painted.
for _ in $(seq 50); do
  sleep 0.2
  run import -window root "$shot"
  [ "$(pixel "$shot" $((left + 19 + 60)) $((top + 31 + 140)))" = "$circle" ] && break
done

# Each cell's field, 3 pixels in from its tile's corner.
circles=0 crosses=0 empties=0
while read -r c r field; do
  case $field in
  "$circle") circles=$((circles + 1)) where_circle="$c,$r" ;;
  "$cross") crosses=$((crosses + 1)) where_cross="$c,$r" ;;
  "$empty") empties=$((empties + 1)) ;;
  *) fail "cell $c,$r shows $field" ;;
  esac
done < <(convert "$shot" -crop "160x160+$((left + 19))+$((top + 31))" +repage txt:- |
  awk -F'[ ,:]+' 'NR > 1 && $1 % 20 == 0 && $2 % 20 == 0 {print $1 / 20, $2 / 20, substr($0, index($0, "#") + 1, 6)}')
echo "circles $circles (${where_circle:-none}), crosses $crosses (${where_cross:-none}), empty $empties"
[ "$circles" -eq 1 ] && [ "${where_circle:-}" = "3,7" ] || fail "the circle is not alone at 3,7"
[ "$crosses" -eq 1 ] || fail "the computer's cross is not on the board once"
case ${where_cross:-} in
3,6 | [0124567],7) ;;
*) fail "the cross at ${where_cross:-nowhere} is no cell a stone may take" ;;
esac

# Text in the menu bar: dark pixels whose columns form many different patterns.
# Missing glyphs are drawn as one and the same box, which gives only a handful.
patterns=$(convert "$shot" -crop "195x${menu}+$left+$((top - menu))" +repage -colorspace gray -threshold 60% txt:- |
  awk -F'[ ,:]+' 'NR > 1 {ink[$1] = ink[$1] (index($0, "#000000") ? "1" : "0")}
    END {for (x in ink) if (ink[x] ~ /1/) seen[ink[x]] = 1; n = 0; for (p in seen) n++; print n}')
echo "menu bar: $patterns different columns of text"
[ "$patterns" -ge 20 ] || fail "the menu captions do not render as text ($patterns column patterns)"

finish "the screenshot is $shot"
