#!/usr/bin/env bash
# cmake --install into a temporary prefix: the layout a desktop expects, and the game running from
# there on the installed resources alone.
source "$(dirname "$0")/common.sh"
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/orvane bin/orvane-assets bin/orvane-lint bin/orvane-scene; do
    [[ -x "$prefix/$f" ]] || fail "$f is not installed"
done
[[ -f "$prefix/share/orvane/Resources/fonts/orvaneFont.fnt" ]] || fail "the resource tree is not installed"
desktop="$prefix/share/applications/orvane.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qx "Icon=orvane" "$desktop" || fail "the desktop entry names another icon"
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/orvane.png"
    [[ -f "$png" ]] || fail "no ${size}x${size} icon"
    # The width and height of a PNG are the two big-endian words at bytes 16 to 23.
    dims="$(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')"
    [[ "$dims" == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $dims"
done
[[ -f "$prefix/share/icons/hicolor/scalable/apps/orvane.svg" ]] || fail "no scalable icon"

run_installed "$prefix/bin/orvane" "$prefix" "$scratch/game.log"

# The run above must have read the installed tree, not the build's: without one of its pictures
# the game reports that picture missing.
mv "$prefix/share/orvane/Resources/splash_logo.png" "$scratch/"
(cd "$scratch" && env -u ORVANE_RESOURCE_DIR HOME="$scratch/home2" "$prefix/bin/orvane" --headless \
    --run-seconds 1 --log "$scratch/missing.log") >/dev/null 2>&1 || true
grep -q '"splash_logo.png" not found' "$scratch/missing.log" ||
    fail "the installed game did not read its own tree"
echo "install_prefix: ok"
