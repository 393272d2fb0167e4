#!/bin/sh
# A game on a data folder another game holds says so and exits 1, headless and with a window
# (SDL's dummy video driver stands in for a display). flock(1) holds the folder as a game would.
bin="$1"
data="$2"
mkdir -p "$data"
fail=0
for mode in --headless ""; do
    out=$(flock -n "$data" timeout 60 "$bin" $mode --run-seconds 1 --data-dir "$data" 2>&1)
    status=$?
    [ "$status" -eq 1 ] || { echo "exit $status, not 1 (${mode:-window})"; fail=1; }
    case "$out" in *"already using the data folder"*) ;; *) echo "no message (${mode:-window}): $out"; fail=1 ;; esac
done
# Once the holder is gone the folder is free again.
timeout 60 "$bin" --headless --run-seconds 1 --data-dir "$data" >/dev/null 2>&1 || { echo "free folder refused"; fail=1; }
exit $fail
