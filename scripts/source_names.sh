#!/usr/bin/env bash
# Checks that no two C++ files of the project share a name, headers as well
# as sources, so that a stack trace, a compiler message or a search by name
# leads to one file. A header and its source (X.h, X.cpp) are two names.
# Usage: scripts/source_names.sh [project folder, default this repository]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
folders=()
for d in src tests bench fuzz; do
  [ -d "$d" ] && folders+=("$d")
done
[ ${#folders[@]} -gt 0 ] || { echo "source names: no source folder under $(pwd)" >&2; exit 1; }
twins="$(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%f\n' | LC_ALL=C sort | uniq -d)"
if [ -n "$twins" ]; then
  while IFS= read -r name; do
    echo "source names: more than one file is named $name:" $(find "${folders[@]}" -type f -name "$name" | LC_ALL=C sort) >&2
  done <<<"$twins"
  exit 1
fi
echo "Source name check passed: every source file has a name of its own."
