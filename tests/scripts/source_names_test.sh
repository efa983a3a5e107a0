#!/usr/bin/env bash
# The source-name check on small planted trees: each case writes its files
# into a fresh tree and says whether the check must pass. Two files of one
# name fail, headers as well as sources, in one folder's floors or across
# src/, tests/, bench/ and fuzz/; a header beside its source passes. Then the
# program's own files keep their names apart.
set -uo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
check="$here/scripts/source_names.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
# files (blank-separated) | expected (pass/fail) | the name a refusal gives
cases=(
  'src/core/Globals.h src/core/Globals.cpp src/app/Huvf.h|pass|'
  'src/core/Windows.cpp src/app/Windows.cpp|fail|Windows.cpp'
  'src/core/Windows.h src/app/Windows.h|fail|Windows.h'
  'src/core/Windows.h src/core/Windows.cpp src/app/Windows.h|fail|Windows.h'
  'src/core/Globals.h tests/core/Globals.h|fail|Globals.h'
  'src/output/Printout.cpp bench/Printout.cpp|fail|Printout.cpp'
  'fuzz/FuzzFiles.h tests/support/FuzzFiles.h|fail|FuzzFiles.h'
  # Other kinds of file are not the check's.
  'src/core/CMakeLists.txt src/app/CMakeLists.txt|pass|'
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r files expected name <<<"$c"
  n=$((n + 1))
  tree="$work/case$n"
  for f in $files; do
    mkdir -p "$tree/$(dirname "$f")"
    printf '#pragma once\n' >"$tree/$f"
  done
  out="$(bash "$check" "$tree" 2>&1)"
  rc=$?
  if [ "$expected" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL: $files should pass the check; it said: $out"
    failures=$((failures + 1))
  elif [ "$expected" = fail ]; then
    if [ $rc -eq 0 ]; then
      echo "FAIL: $files should fail the check; it said: $out"
      failures=$((failures + 1))
    elif ! grep -qF "named $name:" <<<"$out"; then
      echo "FAIL: the refusal of $files does not name $name: $out"
      failures=$((failures + 1))
    fi
  fi
done

# The program's own files.
if ! out="$(bash "$check" "$here" 2>&1)"; then
  echo "FAIL: two source files of the program share a name: $out"
  failures=$((failures + 1))
fi

if [ $failures -ne 0 ]; then
  echo "$failures source-name case(s) failed"
  exit 1
fi
echo "source-name check cases passed"
