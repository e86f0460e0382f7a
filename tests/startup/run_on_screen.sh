#!/usr/bin/env bash
# Runs a command on an X screen of its own: starts an Xvfb of the given depth on a display number
# it picks itself, runs the command with that display and its depth in ORVANE_SCREEN_DEPTH, then
# stops that Xvfb again (only the one it started).
#   run_on_screen.sh DEPTH COMMAND [ARGS...]
set -u
depth=${1:?depth}
shift
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT

Xvfb -displayfd 3 -screen 0 "800x600x$depth" -nolisten tcp 3>"$state/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$state/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
number=$(tr -dc '0-9' <"$state/display")
if [ -z "$number" ]; then
  echo "run_on_screen: Xvfb with depth $depth did not start" >&2
  kill "$xvfb" 2>/dev/null
  exit 1
fi

ORVANE_DISPLAY=":$number" ORVANE_SCREEN_DEPTH="$depth" "$@"
rc=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $rc
