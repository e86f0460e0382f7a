#!/usr/bin/env bash
# Runs the demo as `./dev demo` does, into a folder of its own, and checks what it wrote: the
# frames of the drawn scene, the sound it played and the tune's log, what its scene reported
# (effects as sprites touched, landings, notes), and the window screenshots, each with a
# picture in it and each unlike the one before, assembled into an animated GIF; then the
# full-screen part inside a virtual desktop: the display mode changed and came back, and the
# screenshots of the three states differ, the full-screen one being the size of the mode.
#   check_demo.sh EMULATOR DEMO_EXE DESKTOP_RUN DESKTOP_STATE_DIR
set -uo pipefail
emulator=${1:?emulator} program=${2:?demo program} desktop_run=${3:?desktop-run.sh} desktop_state=${4:?state dir}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "check_demo: $*" >&2; exit 1; }

(cd "$out" && "$emulator" "$program" "Z:${out//\//\\}") | tee "$out/demo.log"
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || fail "the demo failed (exit code $status)"
for f in ball.png frame_00.png frame_07.png sound.wav midi_log.txt; do [ -s "$out/$f" ] || fail "$f was not written"; done
# What the scene reacted to: touches shown and heard, a landing on the ledge, the tune's notes.
said() { grep -E "$1" "$out/demo.log" | head -1 | sed -E "s/$1/\\1/"; }
effects=$(said '^Sound: [0-9]+ sprite pairs began to touch; ([0-9]+) effects played.*')
landings=$(said '^Window scene: .* the ball landed on the ledge ([0-9]+) time.*')
notes=$(said '^Music: ([0-9]+) notes reached the driver.*')
[ "${effects:-0}" -gt 0 ] || fail "no sound effect played as sprites touched"
[ "${landings:-0}" -gt 0 ] || fail "the ball never landed on the ledge"
[ "${notes:-0}" -gt 0 ] || fail "no note of the tune reached the MIDI driver"
echo "check_demo: $effects effects played as sprites touched, $landings landings, $notes notes of the tune"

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

# The full-screen part, launched as ./dev demo launches it.
log=$out/fullscreen.log
(cd "$out" && "$desktop_run" "$desktop_state" 800x600 "$program" --fullscreen "Z:${out//\//\\}") >"$log" 2>&1
status=$?
cat "$log"
[ "$status" -eq 0 ] || fail "the full-screen demo failed (exit code $status)"
mode() { awk -v when="$1" '$1 == "Display" && $2 == when { print $3 "x" $5; exit }' "$log"; }
before=$(mode before:) during=$(mode during:) after=$(mode after:)
[ -n "$before" ] && [ -n "$during" ] && [ -n "$after" ] || fail "the full-screen demo printed no display settings"
[ "$during" != "$before" ] || fail "the display mode did not change ($before before, $during during)"
[ "$after" = "$before" ] || fail "the display mode did not come back ($before before, $after after)"
states=(fullscreen_before fullscreen_on fullscreen_after)
declare -A size
for s in "${states[@]}"; do
  [ -s "$out/$s.png" ] || fail "$s.png was not written"
  size[$s]=$("$identify" -format '%wx%h' "$out/$s.png") || fail "$s.png is not a readable PNG"
done
# Modes print as WIDTHxHEIGHTxBITS.
[ "${size[fullscreen_on]}" = "${during%x*}" ] || fail "fullscreen_on.png is ${size[fullscreen_on]}, not the mode's ${during%x*}"
[ "${size[fullscreen_before]}" = "${size[fullscreen_after]}" ] ||
  fail "the window came back at another size (${size[fullscreen_before]}, then ${size[fullscreen_after]})"
[ "${size[fullscreen_before]}" != "${size[fullscreen_on]}" ] || fail "the windowed screenshot is as large as the screen"
changed=$("$compare" -metric AE "$out/fullscreen_before.png" "$out/fullscreen_after.png" null: 2>&1 >/dev/null)
[ "${changed%%.*}" -gt 0 ] 2>/dev/null || fail "fullscreen_after.png shows the same as fullscreen_before.png ($changed)"
echo "check_demo: display $before, then $during (fullscreen_on.png ${size[fullscreen_on]}), then $after again;" \
  "windowed screenshots ${size[fullscreen_before]}, $changed pixels apart"
