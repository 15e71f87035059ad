# SPDX-License-Identifier: MIT
# What the file and screenshot checks share, sourced by each: failures counted
# rather than ending the script, so that one run names every fault, a summary
# with the exit status, the look at a PE file's imports, and Tesselin.exe started
# under Wine with its window found.

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# Ends the check: status 1 after any failure. An argument is added to the last line.
finish() {
  local also=${1:+; $1}
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed$also"
    exit 1
  fi
  echo "all checks passed$also"
}

# The DLLs that `objdump -p` output ($1) imports, each one of the system's own
# ($2, names compared without case).
check_imports() {
  local headers=$1 allowed=$2 dlls d s ok
  echo "== imports"
  dlls=$(awk '/DLL Name:/ {print $3}' <<<"$headers")
  sed 's/^/    DLL Name: /' <<<"$dlls"
  for d in $dlls; do
    ok=0
    for s in $allowed; do [ "${d,,}" = "${s,,}" ] && ok=1; done
    [ "$ok" -eq 1 ] || fail "imports $d, which is no system DLL"
  done
}

# Starts Tesselin.exe of the folder $1 in the check's Wine session ($session, with
# the scripts in $here) with its output in the file $2, where nothing of it can keep
# the check's own output open; it ends with the check. Sets `window` and the
# window's X, Y, WIDTH and HEIGHT.
start_tesselin() {
  cd "$1"
  # Not through a shell function: $! must be the process that the trap ends.
  bash "$here/wine_session.sh" run "$session" wine Tesselin.exe >"$2" 2>&1 &
  program=$!
  # At the end every process of the prefix goes, the services that Wine started
  # with the program too.
  trap 'kill $program 2>/dev/null || true; wait $program 2>/dev/null || true; run wineserver -k 2>/dev/null || true' EXIT
  window=$(run timeout 60 xdotool search --sync --onlyvisible --name '^Tesselin Game$' | head -1)
  eval "$(run xdotool getwindowgeometry --shell "$window")"
}
