#!/usr/bin/env bash
# No two C++ files of the project share a name, so that a stack trace, a
# compiler message or a search by name leads to one file.
set -uo pipefail
cd "$(dirname "$0")/../.."
twins="$(find src tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%f\n' | LC_ALL=C sort | uniq -d)"
if [ -n "$twins" ]; then
  for name in $twins; do
    echo "FAIL: more than one file is named $name:" $(find src tests bench fuzz -type f -name "$name")
  done
  exit 1
fi
echo "every source file has a name of its own"
