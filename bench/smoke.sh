#!/usr/bin/env bash
# bench/smoke.sh GOALS PROGRAM: runs one benchmark program once in smoke mode (ORVANE_BENCH_SMOKE=1)
# and checks that it runs: exit status 0, a row for every case, no case reporting an error, and
# GOALS well-formed goal lines. The values are not judged (that is bench/run's job).
set -uo pipefail
goals="$1"
shift
# Colour codes are stripped, as bench/run does.
out="$(ORVANE_BENCH_SMOKE=1 "$@" --benchmark_color=false --benchmark_min_time=0 --benchmark_repetitions=1 2>&1)"
status=$?
out="$(sed 's/\x1b\[[0-9;]*m//g' <<<"$out")"
printf '%s\n' "$out"
fail() { echo "bench smoke: $(basename "$1"): $2" >&2; exit 1; }
((status == 0)) || fail "$1" "exited with $status"
grep -q '^BM_' <<<"$out" || fail "$1" "printed no benchmark row"
! grep -q 'ERROR OCCURRED' <<<"$out" || fail "$1" "a case reported an error"
found="$(grep -c '^goal ' <<<"$out")"
((found == goals)) || fail "$1" "printed $found goal lines, not $goals"
bad="$(grep '^goal ' <<<"$out" | grep -Ev '^goal [a-z0-9_]+ [-+0-9.a-z]+ (<=|>=) [0-9.]+ (ok|miss)$')"
[[ -z "$bad" ]] || fail "$1" "malformed goal line: $bad"
exit 0
