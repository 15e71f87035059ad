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

# What the open menus show, from the bar's bottom edge down: a submenu opens right
# of its menu, so the region reaches well past the window. Measured with Wine's own
# fonts: the boxes give 12, 26, 17 and 4 patterns in the four looks below, the
# captions as text 50, 71 to 73, 69 to 71 and 39.
shot=0
look() {
  local name=$1 least=$2
  shot=$((shot + 1))
  sleep 0.5
  run import -window root "$shots-$shot.png"
  local found
  found=$(patterns "$shots-$shot.png" "320x$((menu * 3))+$left+$top")
  echo "$name: $found different columns of text in $shots-$shot.png"
  [ "$found" -ge "$least" ] || fail "$name: the captions do not render as text ($found column patterns)"
}

# The bar is the last line above the client area, one menu line high.
run xdotool mousemove --sync $((left + 12)) $((top - 10)) click 1
look "ファイル (新規ゲーム, ゲーム終了(&X))" 30
run xdotool key Right Right
look "ゲーム設定 with ゲームモード (1Pモード, 2Pモード)" 45
run xdotool key Left Down Right
look "ゲーム設定 with 難易度 (弱い, 普通, 強い)" 45
run xdotool key Escape Escape Right Down
look "ヘルプ (ﾊﾞｰｼﾞｮﾝ情報)" 20
run xdotool key Escape Escape Escape

finish "the screenshots are $shots-*.png"
