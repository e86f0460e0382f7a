#!/usr/bin/env bash
# Pairs the times of bench/shipped_cases.cpp built on the host library with those of the same
# cases through the shipped Orvane.dll under Wine, and prints DLL time / host time for each case
# (above 1: the DLL is slower). Rows above the goal are marked, and the count of them is the last
# line; cases that only one side timed are listed too. A case listed more than once in a file
# (runs of the two builds taken in turn) counts with its best time.
#   tools/bench-shipped.sh HOST_TIMES DLL_TIMES [goal]    (goal: default 1.15)
set -euo pipefail
host=${1:?usage: bench-shipped.sh HOST_TIMES DLL_TIMES [goal]}
dll=${2:?usage: bench-shipped.sh HOST_TIMES DLL_TIMES [goal]}
goal=${3:-1.15}
python3 - "$host" "$dll" "$goal" <<'PY'
import sys

def read(path):
    times = {}
    with open(path, newline=None) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                seconds = float(parts[1])
                times[parts[0]] = min(seconds, times.get(parts[0], seconds))
    return times

host, dll, goal = read(sys.argv[1]), read(sys.argv[2]), float(sys.argv[3])

def show(seconds):
    for unit, scale in (('s', 1.0), ('ms', 1e-3), ('us', 1e-6)):
        if seconds >= scale:
            return f'{seconds / scale:.3f} {unit}'
    return f'{seconds / 1e-9:.1f} ns'

names = list(host) + [n for n in dll if n not in host]
width = max([len(n) for n in names] + [9])
print(f"{'shipped DLL under Wine':<{width}}  {'host':>12}  {'DLL':>12}  {'DLL/host':>8}")
over = 0
for name in names:
    if name not in host or name not in dll:
        print(f"{name:<{width}}  {'-' if name not in host else show(host[name]):>12}  "
              f"{'-' if name not in dll else show(dll[name]):>12}  {'(one side)':>8}")
        continue
    ratio = dll[name] / host[name]
    mark = '  over' if ratio > goal else ''
    over += ratio > goal
    print(f"{name:<{width}}  {show(host[name]):>12}  {show(dll[name]):>12}  {ratio:8.3f}{mark}")
print(f"{over} of {sum(1 for n in names if n in host and n in dll)} cases above {goal} x the host")
PY
