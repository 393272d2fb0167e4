#!/bin/sh
# Each bad command line must print the usage on stderr and exit 2, before any play starts
# (a NaN once ran for ever: the timeout turns that into a failure).
bin="$1"
data="$2"
fail=0
check() {
    err=$(timeout 20 "$bin" --headless --data-dir "$data" "$@" 2>&1 >/dev/null)
    status=$?
    case "$err" in *usage:*) ;; *) echo "no usage for: $*"; fail=1 ;; esac
    [ "$status" -eq 2 ] || { echo "exit $status, not 2, for: $*"; fail=1; }
}
check --time-scale nan
check --run-seconds nan
check --run-seconds inf
check --start-epoch nan
check --start-epoch inf
check --start-epoch 1e300
check --start-epoch -1e300
check --window-scale nan
check --screenshot a.png --screenshot-at nan
check --seed nan
check --autoplay --data-dir --autoplay
check --input /
check --resources /no/such/folder
[ ! -e ./--autoplay ] || { echo "a folder named --autoplay was made"; fail=1; }
exit $fail
