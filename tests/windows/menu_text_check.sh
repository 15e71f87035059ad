#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The drop-down menus of Tesselin.exe under Wine, opened as a player opens them: a
# real click on the first caption of the menu bar, then the arrow keys through
# every menu and submenu. Each open menu must show its Japanese captions as text,
# not as the boxes of missing glyphs, and the chosen mode and difficulty their
# check marks. Run in a session whose prefix has Wine's own UI fonts, which have
# no Japanese glyphs, it shows that the program finds a font that has them.
# Usage: menu_text_check.sh SESSION_DIR BIN_DIR SCREENSHOT_PREFIX
set -euo pipefail
session=$(cd "$1" && pwd) bin=$2 shots=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
run() { bash "$here/wine_session.sh" run "$session" "$@"; }

source "$(dirname "$0")/checks.sh"

start_tesselin "$bin" "$shots.log"
border=$(((WIDTH - 195) / 2))
left=$((X + border)) top=$((Y + HEIGHT - border - 312)) menu=$((HEIGHT - 2 * border - 312))
[ "$menu" -gt 0 ] || fail "the window is $WIDTH x $HEIGHT, with no room for a menu bar"

# Text in a region of a screenshot: dark pixels whose columns form many different
# patterns. Missing glyphs are drawn as one and the same box, which gives only a
# handful.
patterns() {
  convert "$1" -crop "$2" +repage -colorspace gray -threshold 60% txt:- |
    awk -F'[ ,:]+' 'NR > 1 {ink[$1] = ink[$1] (index($0, "#000000") ? "1" : "0")}
      END {for (x in ink) if (ink[x] ~ /1/) seen[ink[x]] = 1; n = 0; for (p in seen) n++; print n}'
}

# The open drop-down menus: Wine shows each as a window of the program's without a
# caption, "X,Y" a line, in the order they opened.
open_menus() {
  local id
  for id in $(run xdotool search --onlyvisible --classname '^tesselin\.exe$'); do
    [ -z "$(run xdotool getwindowname "$id")" ] || continue
    eval "$(run xdotool getwindowgeometry --shell "$id")"
    echo "$X,$Y"
  done | sort -t, -k1,1n
}

# Waits (up to 20 s) until the open menus are the ones meant: `want` is a test on
# them (a line each in $menus) that must hold; then until two screenshots of them
# in a row are the same, so that the look sees them drawn.
settled=""
wait_for_menus() {
  local want=$1 tries
  for tries in $(seq 100); do
    menus=$(open_menus)
    eval "$want" && break
    sleep 0.2
  done
  eval "$want" || fail "the menus meant did not open: $(tr '\n' ' ' <<<"$menus")"
  settled=$(mktemp --suffix=.png)
  run import -window root "$settled"
  for tries in $(seq 20); do
    sleep 0.1
    run import -window root "$settled.next.png"
    if cmp -s <(convert "$settled" rgb:-) <(convert "$settled.next.png" rgb:-); then
      break
    fi
    mv "$settled.next.png" "$settled"
  done
  rm -f "$settled.next.png"
}

# What the open menus show, from the bar's bottom edge down: a submenu opens right
# of its menu, so the region reaches well past the window. Measured with Wine's own
# fonts: the boxes give 12, 26, 17 and 4 patterns in the four looks below, the
# captions as text 50, 71 to 73, 69 to 71 and 39.
shot=0
look() {
  local name=$1 least=$2
  shot=$((shot + 1))
  mv "$settled" "$shots-$shot.png"
  local found
  found=$(patterns "$shots-$shot.png" "320x$((menu * 3))+$left+$top")
  echo "$name: $found different columns of text in $shots-$shot.png"
  [ "$found" -ge "$least" ] || fail "$name: the captions do not render as text ($found column patterns)"
}

# Each menu is known by where it opens: ファイル below the first caption, ゲーム設定
# right of it with a submenu beside it (難易度's lower than ゲームモード's), ヘルプ
# below the last caption. Only one of them open, or two with the submenu.
count() { [ -n "$menus" ] && [ "$(wc -l <<<"$menus")" -eq "$1" ]; }
x_of() { sed -n "${1}p" <<<"$menus" | cut -d, -f1; }
y_of() { sed -n "${1}p" <<<"$menus" | cut -d, -f2; }

# The bar is the last line above the client area, one menu line high.
run xdotool mousemove --sync $((left + 12)) $((top - 10)) click 1
wait_for_menus 'count 1'
file_x=$(x_of 1)
look "ファイル (新規ゲーム, ゲーム終了(&X))" 30
run xdotool key Right Right
wait_for_menus 'count 2 && [ "$(x_of 1)" -gt "$file_x" ]'
mode_y=$(y_of 2) settings_x=$(x_of 1)
look "ゲーム設定 with ゲームモード (1Pモード, 2Pモード)" 45
run xdotool key Left Down Right
wait_for_menus 'count 2 && [ "$(y_of 2)" -gt "$mode_y" ]'
look "ゲーム設定 with 難易度 (弱い, 普通, 強い)" 45
run xdotool key Escape Escape Right Down
wait_for_menus 'count 1 && [ "$(x_of 1)" -gt "$settings_x" ]'
look "ヘルプ (ﾊﾞｰｼﾞｮﾝ情報)" 20
run xdotool key Escape Escape Escape

finish "the screenshots are $shots-*.png"
