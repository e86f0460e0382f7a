#!/usr/bin/env bash
# Runs a win32 test program inside a Wine virtual desktop, where display modes can change.
#   desktop-run.sh STATE_DIR WIDTHxHEIGHT PROGRAM ARGS...
# A mode change inside a virtual desktop is remembered by the wineserver and seen by every later
# program of that prefix, so the desktop gets a Wine session of its own (prefix, Xvfb and
# wineserver in STATE_DIR, made on first use), started for the run and stopped afterwards. Its
# prefix is told to run every program in a virtual desktop of the given size, so the program's
# exit status comes back as it is. The program finds the size in ORVANE_VIRTUAL_DESKTOP.
set -uo pipefail
state=${1:?state dir} size=${2:?size}
shift 2
here=$(cd "$(dirname "$0")" && pwd)
session=$here/../../tools/wine-session.sh
if ! "$session" start "$state" >"$state.log" 2>&1; then
  echo "desktop-run: could not start a Wine session in $state:" >&2
  cat "$state.log" >&2
  exit 1
fi
trap '"$session" stop "$state" >/dev/null 2>&1' EXIT
. "$state/env"
export WINEDEBUG=${ORVANE_WINEDEBUG:--all}
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d OrvaneModes /f </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v OrvaneModes /d "$size" /f </dev/null >/dev/null 2>&1
# The desktop's own process starts with the first program in it; it must not hold our output.
wine cmd /c exit </dev/null >/dev/null 2>&1
ORVANE_VIRTUAL_DESKTOP=$size wine "$@"
