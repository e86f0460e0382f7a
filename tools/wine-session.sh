#!/usr/bin/env bash
# One Wine prefix, one Xvfb and one persistent wineserver for a whole test run.
#   wine-session.sh start STATE_DIR   make the prefix if needed, start Xvfb and the server, write STATE_DIR/env
#   wine-session.sh stop STATE_DIR    stop them again
set -euo pipefail
cmd=${1:?start or stop}
state=$(mkdir -p "${2:?state dir}" && cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=$state/prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_alive() { [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; }

start_xvfb() {
  xvfb_alive && return 0
  local n
  for n in $(seq 91 140); do
    [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    echo $! > "$state/xvfb.pid"
    echo ":$n" > "$state/display"
    for _ in $(seq 50); do
      [ -e /tmp/.X11-unix/X$n ] && return 0
      kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null || break
      sleep 0.1
    done
  done
  echo "wine-session: could not start Xvfb" >&2
  return 1
}

registry_stamp() { cksum < "$here/wine.reg"; }

make_prefix() {
  local ready=$WINEPREFIX/.orvane-ready
  if [ ! -f "$ready" ]; then
    rm -rf "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
  # The stamp holds the checksum of the settings imported, so a changed wine.reg reaches
  # prefixes made before the change too.
  if [ "$(cat "$ready" 2>/dev/null)" != "$(registry_stamp)" ]; then
    wine regedit /S "$(winepath -w "$here/wine.reg" 2>/dev/null)" </dev/null >/dev/null 2>&1
    wineserver -k || true  # writes the registry to disk
    registry_stamp > "$ready"
  fi
}

case $cmd in
  start)
    start_xvfb
    export DISPLAY=$(cat "$state/display")
    make_prefix
    wineserver -k 2>/dev/null || true
    wineserver -p
    # The first process starts Wine's helper services, which inherit its output; give them none,
    # so that nothing capturing a later test's output waits for them.
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
    cat > "$state/env" <<ENV
export WINEPREFIX='$WINEPREFIX' WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
export DISPLAY='$DISPLAY'
ENV
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    if xvfb_alive; then kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true; fi
    rm -f "$state/xvfb.pid" "$state/env"
    ;;
  *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
