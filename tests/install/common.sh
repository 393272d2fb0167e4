# Shared by the install tests: a scratch folder removed on exit, and a headless run of an
# installed game that must write nothing but its data folder.
set -euo pipefail
build="$(cd "$1" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# run_installed GAME TREE LOG: runs GAME for two game seconds from an empty folder with a fresh
# home; fails when it exits badly, logs a missing file, or writes anything outside
# ~/.local/share/orvane (TREE, the installed files, included).
run_installed() {
    local game="$1" tree="$2" log="$3" run="$scratch/run"
    rm -rf "$run" && mkdir -p "$run/home" "$run/cwd"
    touch "$run/stamp"
    (cd "$run/cwd" && env -u ORVANE_RESOURCE_DIR -u ORVANE_SOURCE_DIR -u XDG_DATA_HOME HOME="$run/home" \
        "$game" --headless --run-seconds 2 --log "$log") >/dev/null 2>&1 || fail "$game exited with $?"
    grep -q "not found" "$log" && fail "$game misses files: $(grep "not found" "$log" | head -3)"
    [[ -s "$run/home/.local/share/orvane/UserDefault.sqlite" ]] || fail "no progress in the data folder"
    local stray
    stray="$(find "$run" "$tree" -newer "$run/stamp" -not -type d \
        -not -path "$run/home/.local/share/orvane/*" -not -path "$log")"
    [[ -z "$stray" ]] || fail "written outside the data folder: $stray"
}
