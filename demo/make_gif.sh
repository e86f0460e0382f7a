#!/usr/bin/env bash
# Assembles the demo's window screenshots into an animated GIF that a person can watch:
#   make_gif.sh OUT_DIR     reads OUT_DIR/screen_*.png, writes OUT_DIR/scene.gif
set -euo pipefail
out=${1:?output folder}
# The real program by its Debian name first: a plain `convert` on the path may be something else.
convert=$(command -v convert-im6.q16 || command -v convert) || { echo "make_gif: ImageMagick's convert is missing" >&2; exit 1; }
shots=("$out"/screen_*.png)
[ -e "${shots[0]}" ] || { echo "make_gif: no screenshots in $out" >&2; exit 1; }
# A screenshot every 5 frames, each shown for 0.1 s: the scene plays at 50 frames a second.
# Without dithering, unchanged pixels stay unchanged, so the optimised frames hold only what moved.
"$convert" -delay 10 -loop 0 "${shots[@]}" +dither -layers Optimize "$out/scene.gif"
echo "Assembled ${#shots[@]} screenshots into $out/scene.gif"
