#!/usr/bin/env bash
# Installs the missing Debian packages of scripts/packages.txt, then configures and builds
# the default preset incrementally. Sourced by ./run and ./test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < "$root/scripts/packages.txt"

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null; then sudo="sudo"; else
      echo "setup: missing packages (${missing[*]}) and not root; install them and retry" >&2; exit 1
    fi
  fi
  if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"; } >&2; then
    echo "setup: could not install ${missing[*]}" >&2
    exit 1
  fi
fi

preset="${ORVANE_PRESET:-default}"
builddir="$root/build"
[[ "$preset" != default ]] && builddir="$root/build-$preset"
if [[ ! -f "$builddir/build.ninja" ]]; then
  cmake --preset "$preset" -S "$root" >&2
fi
cmake --build "$builddir" >&2
