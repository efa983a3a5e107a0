#!/usr/bin/env bash
# Formats the C++ sources with the committed .clang-format, or checks them.
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
  echo "Format check passed (${#files[@]} files)."
else
  clang-format -i "${files[@]}"
fi
