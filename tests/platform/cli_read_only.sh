#!/bin/sh
# A data folder mounted read-only (a real EROFS, which stops root too) in a private mount
# namespace: the game starts on the saved progress, says it cannot save, and changes no file.
# Exit 77 (skipped) where the system allows no private mount.
bin="$1"
data="$2"
rm -rf "$data" && mkdir -p "$data"
timeout 60 "$bin" --headless --autoplay --run-seconds 60 --seed 3 --data-dir "$data" >/dev/null 2>&1 || { echo "seeding run failed"; exit 1; }
unshare -m true 2>/dev/null || unshare -rm true 2>/dev/null || exit 77
before=$(cd "$data" && ls -la --time-style=full-iso && md5sum ./*)
fail=0
for mode in --headless ""; do
    out=$(unshare -m sh -c 'mount --make-rprivate / && mount --bind "$1" "$1" && mount -o remount,ro,bind "$1" &&
        exec timeout 60 "$2" $3 --run-seconds 2 --data-dir "$1"' sh "$data" "$bin" "$mode" 2>&1 ||
        unshare -rm sh -c 'mount --make-rprivate / && mount --bind "$1" "$1" && mount -o remount,ro,bind "$1" &&
        exec timeout 60 "$2" $3 --run-seconds 2 --data-dir "$1"' sh "$data" "$bin" "$mode" 2>&1)
    status=$?
    [ "$status" -eq 0 ] || { echo "exit $status (${mode:-window}): $out"; fail=1; }
    case "$out" in *"progress is shown but cannot be saved"*) ;; *) echo "not said (${mode:-window}): $out"; fail=1 ;; esac
    case "$out" in *"starting from defaults"*|*unusable*) echo "progress not shown (${mode:-window})"; fail=1 ;; esac
done
after=$(cd "$data" && ls -la --time-style=full-iso && md5sum ./*)
[ "$before" = "$after" ] || { echo "the read-only folder changed"; fail=1; }
exit $fail
