#!/usr/bin/env bash
# Runs the demo as `./dev demo` does, into a folder of its own, and checks what it wrote: the
# frames of the drawn scene, and the window screenshots, each with a picture in it and each
# unlike the one before, assembled into an animated GIF.
#   check_demo.sh EMULATOR DEMO_EXE
set -uo pipefail
emulator=${1:?emulator} program=${2:?demo program}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "check_demo: $*" >&2; exit 1; }

(cd "$out" && "$emulator" "$program" "Z:${out//\//\\}") || fail "the demo failed (exit code $?)"
for f in ball.png frame_00.png frame_07.png; do [ -s "$out/$f" ] || fail "$f was not written"; done

identify=$(command -v identify-im6.q16 || command -v identify) || fail "ImageMagick's identify is missing"
compare=$(command -v compare-im6.q16 || command -v compare) || fail "ImageMagick's compare is missing"
shots=("$out"/screen_*.png)
[ "${#shots[@]}" -ge 20 ] || fail "${#shots[@]} window screenshots, expected at least 20"
last=
for shot in "${shots[@]}"; do
  colours=$("$identify" -format '%k' "$shot") || fail "$(basename "$shot") is not a readable PNG"
  [ "$colours" -ge 16 ] || fail "$(basename "$shot") holds only $colours colours"
  if [ -n "$last" ]; then
    # compare prints the count of differing pixels on stderr (and exits 1 when there are any).
    changed=$("$compare" -metric AE "$last" "$shot" null: 2>&1 >/dev/null)
    [ "${changed%%.*}" -gt 0 ] 2>/dev/null || fail "$(basename "$shot") shows the same as $(basename "$last") ($changed)"
  fi
  last=$shot
done

"$here/make_gif.sh" "$out" || fail "the GIF could not be assembled"
frames=$("$identify" "$out/scene.gif" | wc -l)
[ "$frames" -eq "${#shots[@]}" ] || fail "scene.gif has $frames frames, expected ${#shots[@]}"
echo "check_demo: ${#shots[@]} screenshots, each different from the last, and a GIF of $frames frames"
