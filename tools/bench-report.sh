#!/usr/bin/env bash
# Runs every bench_* program in BIN_DIR and prints, for each case, Orvane's time beside each peer's
# and the ratio Orvane time / peer time (below 1: Orvane is faster). A case is a set of benchmarks
# whose names differ only in one path component: "orvane", or the peer's name ("peer", "memcpy",
# "pixman", "pixmansep" (pixman's separable convolution), "sdl2", "sdl2gfx", "zlib", "naive", or
# "reference": our own scalar kernels), e.g.
# BM_Copy32/1024/orvane and BM_Copy32/1024/memcpy.
# Times are the median real time of BENCH_REPETITIONS runs (default 3).
#   tools/bench-report.sh BIN_DIR [filter]    (filter: a Google Benchmark --benchmark_filter regex)
set -euo pipefail
bin_dir=${1:?usage: bench-report.sh BIN_DIR [filter]}
filter=${2:-}
repetitions=${BENCH_REPETITIONS:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

ran=0
for b in "$bin_dir"/bench_*; do
  [ -x "$b" ] || continue
  name=${b##*/}
  echo "== running $name" >&2
  args=(--benchmark_format=json --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true)
  [ -n "$filter" ] && args+=(--benchmark_filter="$filter")
  "$b" "${args[@]}" >"$out/$name.json"
  ran=$((ran + 1))
done
if [ "$ran" -eq 0 ]; then
  echo "no benchmarks yet (add bench/bench_<name>.cpp)"
  exit 0
fi

echo "processor: $(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | sed 's/.*: //') ($(nproc) cores)"
python3 - "$out"/*.json <<'PY'
import json
import sys

SIDES = ('orvane', 'peer', 'memcpy', 'pixman', 'pixmansep', 'sdl2', 'sdl2gfx', 'zlib', 'naive', 'reference')
UNITS = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}
times = {}
for path in sys.argv[1:]:
    with open(path) as f:
        text = f.read()
    if not text.strip():
        continue
    for b in json.loads(text).get('benchmarks', []):
        if b.get('error_occurred'):
            print(f"error in {b['name']}: {b.get('error_message', '')}", file=sys.stderr)
            continue
        if b.get('run_type') == 'aggregate' and b.get('aggregate_name') != 'median':
            continue
        times[b.get('run_name', b['name'])] = b['real_time'] * UNITS[b.get('time_unit', 'ns')]

cases = {}
for name, seconds in times.items():
    parts = name.split('/')
    for i, part in enumerate(parts):
        if part in SIDES:
            cases.setdefault('/'.join(parts[:i] + parts[i + 1:]), {})[part] = seconds
            break

def show(seconds):
    for unit, scale in (('s', 1.0), ('ms', 1e-3), ('us', 1e-6)):
        if seconds >= scale:
            return f'{seconds / scale:.3f} {unit}'
    return f'{seconds / 1e-9:.1f} ns'

rows = []
for case, sides in sorted(cases.items()):
    mine = sides.get('orvane')
    for who, seconds in sorted(sides.items()):
        if who != 'orvane' and mine is not None:
            rows.append((case, who, mine, seconds))
    if mine is None or len(sides) == 1:
        print(f'(no pair for {case})', file=sys.stderr)
width = max([len(r[0]) for r in rows] + [9])
print(f"{'benchmark':<{width}}  {'peer':<9}  {'orvane':>12}  {'peer time':>12}  {'ratio':>6}")
for case, who, mine, theirs in rows:
    print(f"{case:<{width}}  {who:<9}  {show(mine):>12}  {show(theirs):>12}  {mine / theirs:6.3f}")
PY
