#!/bin/sh
# The real window under a virtual X server: keys read a conversation (Space, then Ctrl held to
# its close), Escape closes a dialog through its own close button, F11 toggles fullscreen, a resized window opens at that size on the next start, and
# an unmapped window stops the frame loop until it is mapped again. Every wait polls the log or
# the window with a deadline. Skipped (77) without Xvfb or xdotool.
set -u
GAME=$1
WORK=$2
command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 || { echo "no Xvfb or xdotool"; exit 77; }
rm -rf "$WORK" && mkdir -p "$WORK/data" || exit 1
XPID= GPID=
cleanup() {
    [ -n "$GPID" ] && kill "$GPID" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- log"; tail -n 30 "$WORK/log.txt" 2>/dev/null; exit 1; }

# A free display, told by the server itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XPID=$!
i=0
while [ ! -s "$WORK/display" ]; do i=$((i + 1)); [ $i -gt 100 ] && fail "Xvfb did not start"; sleep 0.1; done
DISPLAY=":$(cat "$WORK/display")"
export DISPLAY SDL_AUDIODRIVER=dummy

# until TIMEOUT COMMAND...: polls every 0.1 s.
until_ok() {
    limit=$(($1 * 10)); shift; n=0
    while ! "$@" >/dev/null 2>&1; do n=$((n + 1)); [ $n -gt $limit ] && return 1; sleep 0.1; done
}
logged() { grep -aqF -- "$1" "$WORK/log.txt"; }
count() { grep -acF -- "$1" "$WORK/log.txt"; }
# The window of this start: one not there before it (an ended game's may linger a moment).
window() { xdotool search --name SimOrvaneEn | grep -vxF "${OLD:-none}" | head -n 1 | grep .; }
start() {
    OLD=$(xdotool search --name SimOrvaneEn 2>/dev/null)
    : >"$WORK/log.txt"
    "$GAME" --data-dir "${DATA:-$WORK/data}" --log "$WORK/log.txt" "$@" >"$WORK/out.txt" 2>&1 &
    GPID=$!
    until_ok 30 window || fail "no window"
    W=$(window)
    # No window manager: give it the keyboard focus, where XTEST key presses go.
    until_ok 10 xdotool windowfocus --sync "$W"
}
finish() {
    n=0
    while kill -0 "$GPID" 2>/dev/null; do n=$((n + 1)); [ $n -gt ${1:-600} ] && fail "the game did not end"; sleep 0.1; done
    wait "$GPID"; status=$?; GPID=
}

# Keys: Space taps the text, Ctrl held reads on to the close, which ends a --talk run.
start --talk tutorial_text_1
until_ok 30 logged "__texNowtLineCnt" || fail "the conversation did not start"
before=$(count "TypewriterLayer::__textLoad")
# The text takes taps once its line is set up: press until one is taken.
space_taken() { xdotool key space; sleep 0.2; test "$(count TypewriterLayer::__textLoad)" -gt "$before"; }
until_ok 20 space_taken || fail "Space did not tap the text"
xdotool keydown ctrl
finish 900
xdotool keyup ctrl
[ "$status" -eq 0 ] || fail "the talk run ended with $status"
[ "$(count __texNowtLineCnt)" -ge 20 ] || fail "Ctrl did not read every line"

# Escape: a returning player's entry shows the daily bonus, and the back key closes it as its
# close button would.
DATA="$WORK/returning"
mkdir -p "$DATA"
sqlite3 "$DATA/UserDefault.sqlite" "CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)
    WITHOUT ROWID; INSERT INTO data VALUES('sim_main_character_level', 'int', 2), ('sim_main_character_key', 'string', '2');" ||
    fail "could not seed a returning player's store"
start --run-seconds 20
until_ok 60 logged "MainGame::onEnterTransitionDidFinish" || fail "no main game"
escape_taken() { xdotool key Escape; sleep 0.2; logged "DailyBonusDialog: back key runs onClose"; }
until_ok 20 escape_taken || fail "Escape did not close the daily bonus"
finish 600
[ "$status" -eq 0 ] || fail "the returning run ended with $status"
DATA=

# F11 on and off; a new size; the window hidden and shown again.
start --run-seconds 12
# The loading scene holds the main thread for 3 s: wait for the opening's first text.
until_ok 60 logged "__callBackTextStart" || fail "no opening"
until_ok 10 xdotool windowfocus --sync "$W"
xdotool key F11
until_ok 10 logged "GLView: fullscreen on" || fail "F11 did not enter fullscreen"
until_ok 10 grep -q "fullscreen 1" "$WORK/data/window.txt" || fail "fullscreen not kept"
until_ok 10 xdotool windowfocus --sync "$W"
xdotool key F11
until_ok 10 logged "GLView: fullscreen off" || fail "F11 did not leave fullscreen"
xdotool windowsize "$W" 500 820
until_ok 10 grep -q "size 500 820" "$WORK/data/window.txt" || fail "the new size was not kept"
xdotool windowunmap "$W"
until_ok 10 logged "window lost: the game goes to the background" || fail "hiding is not the background"
xdotool windowmap "$W"
until_ok 10 logged "window back: the game returns to the foreground" || fail "showing is not the foreground"
lost=$(grep -a "window lost" "$WORK/log.txt" | tail -n 1 | sed 's/.*at frame //')
back=$(grep -a "window back" "$WORK/log.txt" | tail -n 1 | sed 's/.*at frame //')
[ "$lost" = "$back" ] || fail "frames ran in the background ($lost, then $back)"
finish 600
[ "$status" -eq 0 ] || fail "the run ended with $status"

# The next start opens at the kept size.
start --run-seconds 3
geometry=$(xdotool getwindowgeometry "$W" | grep Geometry)
finish 300
case "$geometry" in *500x820*) ;; *) fail "the window opened as '$geometry', not 500x820" ;; esac
echo ok
