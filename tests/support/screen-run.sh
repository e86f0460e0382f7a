#!/usr/bin/env bash
# Runs a win32 test program on a screen of its own with the given depth (8 gives a palette
# screen), inside the build tree's Wine session:  screen-run.sh DEPTH WINE_STATE_DIR PROGRAM ARGS...
set -uo pipefail
depth=$1 state=$2
shift 2
[ -f "$state/env" ] || { echo "screen-run: no Wine session in $state" >&2; exit 1; }
. "$state/env"
export WINEDEBUG=${ORVANE_WINEDEBUG:--all}
number=$(mktemp)
trap 'rm -f "$number"' EXIT
# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 640x480x"$depth" -nolisten tcp 3>"$number" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do
  [ -s "$number" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
done
[ -s "$number" ] || { echo "screen-run: could not start a $depth-bit Xvfb" >&2; exit 1; }
export DISPLAY=:$(tr -dc 0-9 <"$number")
wine "$@"
rc=$?
kill $pid 2>/dev/null
wait $pid 2>/dev/null
exit $rc
