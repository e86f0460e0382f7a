#!/usr/bin/env bash
# Runs every bench_* program in BIN_DIR and prints, for each benchmark pair, Orvane's time over
# its peer's. A pair is two benchmarks whose names differ only in one path component, "orvane"
# against "peer" (BM_Deflate/text/1MiB/orvane and BM_Deflate/text/1MiB/peer). Times are the
# median real time of BENCH_REPETITIONS runs (default 3).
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
[ "$ran" -gt 0 ] || { echo "no bench_* programs in $bin_dir" >&2; exit 1; }

python3 - "$out"/*.json <<'PY'
import json
import sys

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
        name = b.get('run_name', b['name'])
        times[name] = b['real_time'] * UNITS[b.get('time_unit', 'ns')]

def pair_key(name):
    parts = name.split('/')
    for i, part in enumerate(parts):
        if part in ('orvane', 'peer'):
            return '/'.join(parts[:i] + parts[i + 1:]), part
    return None, None

pairs = {}
for name, seconds in times.items():
    key, side = pair_key(name)
    if key:
        pairs.setdefault(key, {})[side] = seconds

def show(seconds):
    for unit, scale in (('s', 1.0), ('ms', 1e-3), ('us', 1e-6)):
        if seconds >= scale:
            return f'{seconds / scale:.3f} {unit}'
    return f'{seconds / 1e-9:.1f} ns'

rows = [(k, v) for k, v in sorted(pairs.items()) if 'orvane' in v and 'peer' in v]
width = max([len(k) for k, _ in rows] + [9])
print(f"{'benchmark':<{width}}  {'orvane':>12}  {'peer':>12}  {'ratio':>6}")
for key, v in rows:
    print(f"{key:<{width}}  {show(v['orvane']):>12}  {show(v['peer']):>12}  {v['orvane'] / v['peer']:6.3f}")
unpaired = sorted(k for k, v in pairs.items() if len(v) < 2)
for key in unpaired:
    print(f'(no pair for {key})', file=sys.stderr)
PY
