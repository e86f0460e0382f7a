#!/usr/bin/env bash
# Runs a GoogleTest program as one ctest test (a filtered re-run, a run on a screen of its own,
# a driver scenario) so that it cannot pass by accident: it fails when the program fails, when it
# ran no test at all, when one pattern of the filter matched no test (a renamed suite would
# otherwise leave the run green and empty), and when a test was skipped, unless the ctest test is
# on the skip allow-list; then it exits with 77, which ctest reports as skipped.
#   gtest-run.sh TEST_NAME ALLOWLIST FILTER COMMAND [ARGS...]
# An empty FILTER runs the whole program; otherwise --gtest_filter=FILTER is appended.
set -uo pipefail
name=$1 allowlist=$2 filter=$3
shift 3
log=$(mktemp)
trap 'rm -f "$log"' EXIT

if [ -n "$filter" ]; then
  "$@" "--gtest_filter=$filter" 2>&1 | tee "$log"
else
  "$@" 2>&1 | tee "$log"
fi
status=${PIPESTATUS[0]}
# Under Wine the program's lines may end in CR LF.
tr -d '\r' <"$log" >"$log.lf" && mv "$log.lf" "$log"

fail() {
  echo "gtest-run: $name: $*" >&2
  exit 1
}
[ "$status" -eq 0 ] || fail "the program exited with status $status"

mapfile -t ran < <(sed -n 's/^\[ RUN      \] \(.*\)$/\1/p' "$log")
if [ "${#ran[@]}" -eq 0 ]; then
  if [ -n "$filter" ]; then fail "the filter '$filter' matched no test"; fi
  fail "the program ran no test"
fi
# Every positive pattern (before a '-') must have matched a test that ran; bash's pattern
# matching in [[ ]] has GoogleTest's meaning of '*' and '?'.
positive=${filter%%-*}
IFS=: read -r -a patterns <<<"$positive"
for p in "${patterns[@]}"; do
  [ -n "$p" ] || continue
  found=0
  for t in "${ran[@]}"; do
    # shellcheck disable=SC2053
    if [[ $t == $p ]]; then found=1; break; fi
  done
  [ "$found" -eq 1 ] || fail "the pattern '$p' of the filter '$filter' matched no test"
done

mapfile -t skipped < <(sed -n 's/^\[  SKIPPED \] \(.*\)$/\1/p' "$log" | grep -Ev '^[0-9]+ tests?, listed below:' \
  | sed 's/ ([0-9]* ms)$//' | sort -u)
if [ "${#skipped[@]}" -gt 0 ]; then
  if grep -Eq "^${name//./\\.}[[:space:]]" "$allowlist" 2>/dev/null; then
    echo "gtest-run: $name: skipped ${skipped[*]} (allowed by $allowlist)" >&2
    exit 77
  fi
  fail "skipped ${skipped[*]}: a skipped test fails unless its ctest test is on $allowlist"
fi
exit 0
