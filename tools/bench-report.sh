#!/usr/bin/env bash
# Runs every benchmark program in BIN_DIR and prints, per case, Orvane's time beside each peer's
# and the ratio (Orvane time / peer time: below 1 means Orvane is faster).
#   bench-report.sh BIN_DIR [filter]   filter: a Google Benchmark regex over the benchmark names
set -euo pipefail
bin=${1:?bin dir}
filter=${2:-}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
ran=0
for b in "$bin"/bench_*; do
  [ -x "$b" ] || continue
  "$b" --benchmark_format=json --benchmark_out_format=json --benchmark_out="$results/${b##*/}.json" \
    ${filter:+--benchmark_filter="$filter"} >/dev/null
  ran=$((ran + 1))
done
if [ "$ran" -eq 0 ]; then
  echo "no benchmarks yet (add bench/<name>_bench.cpp)"
  exit 0
fi
python3 - "$results" <<'PY'
import json, pathlib, sys
cases = {}  # case -> {who: ns}
for path in sorted(pathlib.Path(sys.argv[1]).glob('*.json')):
    for b in json.loads(path.read_text() or '{}').get('benchmarks', []):
        if b.get('run_type') == 'aggregate':
            continue
        parts = b['name'].split('/')
        if len(parts) < 2:
            continue
        case = '/'.join([parts[0]] + parts[2:])
        scale = {'ns': 1, 'us': 1e3, 'ms': 1e6, 's': 1e9}[b.get('time_unit', 'ns')]
        cases.setdefault(case, {})[parts[1]] = b['real_time'] * scale
print(f"{'case':<40} {'peer':<8} {'orvane ns':>12} {'peer ns':>12} {'ratio':>7}")
for case, times in cases.items():
    mine = times.get('orvane')
    for who, ns in times.items():
        if who == 'orvane':
            continue
        ratio = f'{mine / ns:7.2f}' if mine else '      -'
        shown = f'{mine:12.1f}' if mine else f"{'-':>12}"
        print(f'{case:<40} {who:<8} {shown} {ns:12.1f} {ratio}')
    if len(times) == 1 and mine:
        print(f"{case:<40} {'-':<8} {mine:12.1f} {'-':>12} {'-':>7}")
PY
