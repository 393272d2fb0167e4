#!/usr/bin/env bash
# Fails when a C++ source of the repository differs from what the pinned .clang-format makes of it.
# Run by ctest (the "format" suite); `scripts/check-format.sh --fix` rewrites the files in place.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
want=14
have=$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [[ "$have" != "$want" ]]; then
  echo "check-format: clang-format $want is pinned, this one is ${have:-unknown}" >&2
  exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [[ "${1:-}" == --fix ]]; then
  clang-format -i -- "${files[@]}"
else
  clang-format --dry-run --Werror -- "${files[@]}"
fi
