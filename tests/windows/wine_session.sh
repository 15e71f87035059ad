#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A Wine session of the build's own: a Wine prefix in the build tree, so that runs
# and machines share no state, and a private X server (Xvfb) for the windows.
#
#   wine_session.sh start DIR      make the prefix in DIR/prefix if need be, start
#                                  the X server, map Wine's UI fonts to a CJK font
#   wine_session.sh run DIR CMD..  run CMD (wine PROGRAM.exe ..., xdotool, a script)
#                                  with the session's WINEPREFIX and DISPLAY
#   wine_session.sh test DIR CMD.. the same for a test: then end every process of
#                                  the prefix (wineserver -k) and answer CMD's status
#   wine_session.sh stop DIR       end the session's wineserver and X server
#
# WINEARCH (win32 or win64) chooses the prefix's kind when it is made;
# TESSELIN_WINE_DPI (96 unless set) the screen's density, TESSELIN_WINE_SCREEN
# (1280x1024 unless set) its size; TESSELIN_WINE_FONTS=wine leaves Wine's UI fonts
# as a new prefix has them, as a player's prefix has them. Without
# debug chatter and without the offer to install Mono or Gecko.
set -euo pipefail
command=$1 dir=$(mkdir -p "$2" && cd "$2" && pwd)
shift 2

export WINEPREFIX=$dir/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY

display() {
  if [ -s "$dir/display" ]; then
    export DISPLAY=":$(cat "$dir/display")"
  else
    unset DISPLAY
  fi
}

case $command in
start)
  "$0" stop "$dir" || true
  # -displayfd picks a free display number and writes it once the server is up.
  rm -f "$dir/display"
  Xvfb -displayfd 3 -screen 0 "${TESSELIN_WINE_SCREEN:-1280x1024}x24" -nolisten tcp \
    3>"$dir/display" </dev/null >/dev/null 2>&1 &
  echo $! >"$dir/xvfb.pid"
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$dir/display" ]; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  display
  # The first start of Wine in a new prefix makes it (several seconds).
  if [ "${TESSELIN_WINE_FONTS:-cjk}" != wine ]; then
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /d 'Noto Sans CJK JP' /f >/dev/null
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS Shell Dlg' /d 'Noto Sans CJK JP' /f >/dev/null
  else
    wineboot -i >/dev/null 2>&1
  fi
  # The symbols of the caption buttons that Wine draws, from Debian's fonts-wine,
  # where this Wine doesn't look for them.
  if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    ln -sf /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
  fi
  # Without a window manager: the windows are Wine's own (it draws their frames),
  # and no window waits for a manager's answer; a crash reports and ends.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
  dpi=${TESSELIN_WINE_DPI:-96}
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
  wineserver -w
  echo "Wine session on display $DISPLAY at $dpi DPI, prefix $WINEPREFIX"
  ;;
run)
  display
  exec "$@"
  ;;
test)
  # The services that Wine starts with a program (services.exe, explorer.exe,
  # rpcss.exe) inherit its output, which is the test's pipe to ctest, and outlive
  # it: ctest would wait for them. They are ended with the test.
  display
  status=0
  "$@" || status=$?
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  exit $status
  ;;
stop)
  display
  wineserver -k 2>/dev/null || true
  if [ -s "$dir/xvfb.pid" ]; then
    kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
    rm -f "$dir/xvfb.pid"
  fi
  rm -f "$dir/display"
  ;;
*)
  echo "usage: $0 start|run|test|stop DIR [COMMAND...]" >&2
  exit 2
  ;;
esac
