#!/usr/bin/env bash
# Formats the C++ sources with the committed .clang-format and puts their
# includes in the house order (scripts/includes.sh), or checks both.
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
# The sources git holds and those not added yet (a new file is checked
# before its first commit, as the other checks find it on disk).
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  bad=0
  clang-format --dry-run --Werror "${files[@]}" || bad=1
  bash scripts/includes.sh || bad=1
  [ "$bad" -eq 0 ] || exit 1
  echo "Format check passed (${#files[@]} files)."
else
  bash scripts/includes.sh --fix
  clang-format -i "${files[@]}"
fi
