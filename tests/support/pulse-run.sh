#!/usr/bin/env bash
# Runs a win32 test program with a PulseAudio null sink of its own, which plays in real time
# (the ALSA file sink runs faster), and records what reaches it:
#   pulse-run.sh WINE_STATE_DIR PROGRAM ARGS...
# The program finds the recording (48 kHz stereo float, raw) in ORVANE_PULSE_RECORDING.
# The session's prefix sends sound to ALSA for every other test, so this runs in a copy of it
# that chooses PulseAudio, with a Wine server of its own.
set -uo pipefail
state=$1
shift
[ -f "$state/env" ] || { echo "pulse-run: no Wine session in $state" >&2; exit 1; }
. "$state/env"
export WINEDEBUG=${ORVANE_WINEDEBUG:--all}
# Extra DLL overrides, as wine-run.sh takes them (the null MIDI driver, say).
if [ -n "${ORVANE_WINEDLLOVERRIDES:-}" ]; then export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$ORVANE_WINEDLLOVERRIDES"; fi
command -v pulseaudio >/dev/null && command -v parec >/dev/null ||
  { echo "pulse-run: pulseaudio and parec are missing (tools/install-deps.sh installs them)" >&2; exit 1; }
dir=$(mktemp -d)
chmod 700 "$dir"
export PULSE_RUNTIME_PATH=$dir PULSE_STATE_PATH=$dir PULSE_SERVER=unix:$dir/native
pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disable-shm=yes \
  -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
  -L "module-null-sink sink_name=orvane rate=48000 channels=2 format=float32le" >"$dir/server.log" 2>&1 &
server=$!
recorder=
cleanup() {
  [ -n "${copied:-}" ] && WINEPREFIX=$copied wineserver -k 2>/dev/null
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null && wait "$recorder" 2>/dev/null
  kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
for _ in $(seq 200); do
  [ -S "$dir/native" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
[ -S "$dir/native" ] || { echo "pulse-run: the PulseAudio server did not start:" >&2; cat "$dir/server.log" >&2; exit 1; }
cp -a "$WINEPREFIX" "$dir/prefix" || { echo "pulse-run: cannot copy the prefix $WINEPREFIX" >&2; exit 1; }
copied=$dir/prefix
export WINEPREFIX=$copied
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d pulse /f </dev/null >/dev/null 2>&1
export ORVANE_PULSE_RECORDING=$dir/out.raw
parec -d orvane.monitor --format=float32le --rate=48000 --channels=2 --raw >"$ORVANE_PULSE_RECORDING" 2>"$dir/parec.log" &
recorder=$!
wine "$@"
exit $?
