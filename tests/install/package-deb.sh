#!/usr/bin/env bash
# cpack -G DEB: the package's metadata, lintian, whether apt can install it with its dependencies,
# and the game running from the unpacked package.
source "$(dirname "$0")/common.sh"
(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null) || fail "cpack failed"
deb="$(ls "$scratch"/out/orvane_*.deb)"

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == orvane ]] || fail "package name $(field Package)"
[[ "$(field Section)" == games ]] || fail "section $(field Section)"
[[ "$(field Maintainer)" == *"<"*"@"*">" ]] || fail "maintainer without an address: $(field Maintainer)"
[[ -n "$(field Homepage)" ]] || fail "no homepage"
# The dependencies come from the linked libraries, with versions.
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libsqlite3-0 libc6; do
    [[ "$(field Depends)" =~ (^|, )$lib\ \(\>=\ [0-9] ]] || fail "Depends lacks $lib: $(field Depends)"
done

# Warnings fail too, but for the tools sharing a games package (they belong in /usr/bin).
lintian --fail-on error,warning --suppress-tags package-section-games-but-has-usr-bin "$deb" \
    >"$scratch/lintian.txt" 2>&1 || { cat "$scratch/lintian.txt" >&2; fail "lintian"; }
# Resolves the dependencies against this machine's packages without changing it.
apt-get install --simulate --no-install-recommends "$deb" >"$scratch/apt.txt" 2>&1 ||
    { cat "$scratch/apt.txt" >&2; fail "apt cannot install the package"; }

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
[[ -x "$root/usr/games/orvane" ]] || fail "the game is not in /usr/games"
desktop-file-validate "$root/usr/share/applications/orvane.desktop" ||
    fail "the desktop entry does not validate"
run_installed "$root/usr/games/orvane" "$root" "$scratch/game.log"
echo "package_deb: ok"
