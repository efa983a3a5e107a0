#!/usr/bin/env bash
# The layering check on small planted trees: each case writes one file with
# one include into a fresh tree and says whether the check must pass. A file
# reaching a floor above its own fails in either include form, as does any
# path with a ".." anywhere in it; its own floor, a lower floor and outside
# headers pass.
set -uo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
check="$here/scripts/layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
# file | include line | expected (pass/fail)
cases=(
  'core/Globals.cpp|#include "app/Huvf.h"|fail'
  'core/Globals.cpp|#include <app/Huvf.h>|fail'
  'core/Globals.cpp|  #  include   <grading/Chans.h>|fail'
  'platform/windows/Form.h|#include "core/Windows.h"|fail'
  'coupons/Reduc.cpp|#include <groups/AbcdRows.h>|fail'
  # One file per pair of neighbouring floors reaching the floor just above
  # its own: a swap of any two neighbours in the check's order lets one pass.
  'core/Globals.cpp|#include "coupons/CouponList.h"|fail'
  'groups/AbcdRows.cpp|#include "conditions/RowEngine.h"|fail'
  'conditions/RowEngine.cpp|#include "startlists/Huvud.h"|fail'
  'startlists/Huvud.cpp|#include "singlerows/Seenkelrad.h"|fail'
  'singlerows/Seenkelrad.cpp|#include "output/Printout.h"|fail'
  'output/Printout.cpp|#include "systemfile/SystemFile.h"|fail'
  'systemfile/SystemFile.cpp|#include "grading/Grading.h"|fail'
  'grading/Grading.cpp|#include "app/Huvf.h"|fail'
  # A ".." anywhere in the path, not only at its start: the first folder
  # names its own floor, and the ".." climbs from there unseen.
  'core/Globals.cpp|#include "../app/Huvf.h"|fail'
  'core/Globals.cpp|#include "core/../app/Huvf.h"|fail'
  'core/Globals.cpp|#include <core/../app/Huvf.h>|fail'
  'grading/Chans.cpp|#include "grading/detail/../../app/Huvf.h"|fail'
  'core/Globals.cpp|#include "core/Windows/.."|fail'
  # Two dots inside a name climb nowhere.
  'core/Globals.cpp|#include "core/Windows..h"|pass'
  'core/Globals.cpp|#include "core/Windows.h"|pass'
  'core/Globals.cpp|#include <platform/windows/Form.h>|pass'
  'app/Huvf.cpp|#include <grading/Chans.h>|pass'
  'grading/Chans.cpp|#include <QString>|pass'
  'grading/Chans.cpp|#include <gtest/gtest.h>|pass'
  'core/Globals.cpp|// #include <app/Huvf.h> is only a comment|pass'
  # The platform's parts: a part reaches only its own and those below it,
  # one file per pair of neighbouring parts reaching the part just above.
  'platform/text/CodePage.cpp|#include "platform/saves/FileIo.h"|fail'
  'platform/saves/FileIo.cpp|#include "platform/system/Random.h"|fail'
  'platform/system/Random.cpp|#include "platform/print/Printer.h"|fail'
  'platform/print/Printer.cpp|#include <platform/windows/Form.h>|fail'
  'platform/windows/Form.cpp|#include "platform/http/Http.h"|fail'
  'platform/windows/Form.cpp|#include "core/Windows.h"|fail'
  'platform/http/Http.cpp|#include "platform/text/CodePage.h"|pass'
  'platform/saves/SafeWrite.cpp|#include "platform/saves/FileIo.h"|pass'
  # A platform header outside the parts, from any floor.
  'core/Globals.cpp|#include "platform/Form.h"|fail'
  'platform/windows/Form.cpp|#include "platform/Style.h"|fail'
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$c"
  n=$((n + 1))
  tree="$work/case$n"
  mkdir -p "$tree/$(dirname "$file")" "$tree/platform/text"
  # A clean neighbour, so that the check has more than the planted file.
  printf '#pragma once\n#include <QString>\n' >"$tree/platform/text/Base.h"
  printf '#pragma once\n%s\n' "$line" >"$tree/$file"
  out="$(bash "$check" "$tree" 2>&1)"
  rc=$?
  if [ "$expected" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL: $file with '$line' should pass the check; it said: $out"
    failures=$((failures + 1))
  elif [ "$expected" = fail ]; then
    if [ $rc -eq 0 ]; then
      echo "FAIL: $file with '$line' should fail the check; it said: $out"
      failures=$((failures + 1))
    elif ! grep -qF "$tree/$file includes" <<<"$out"; then
      echo "FAIL: the refusal of '$line' does not name $file: $out"
      failures=$((failures + 1))
    fi
  fi
done

# A file in a folder that is not a floor is refused.
mkdir -p "$work/stray/extras"
printf '#pragma once\n' >"$work/stray/extras/Thing.h"
if bash "$check" "$work/stray" >/dev/null 2>&1; then
  echo "FAIL: a folder that is not a floor passed the check"
  failures=$((failures + 1))
fi

# A file of the platform's floor outside its parts is refused.
mkdir -p "$work/loose/platform"
printf '#pragma once\n' >"$work/loose/platform/Thing.h"
if bash "$check" "$work/loose" >/dev/null 2>&1; then
  echo "FAIL: a platform file outside the parts passed the check"
  failures=$((failures + 1))
fi

# Two rooms of one floor that include each other are refused, naming both
# files; one way, or a source with its own header, passes. A header and
# its source are one room: the pair is refused whichever of them includes.
mutual() {  # tree, then "file|include" lines
  local tree="$1"
  shift
  for entry in "$@"; do
    IFS='|' read -r file line <<<"$entry"
    mkdir -p "$tree/$(dirname "$file")"
    [ -f "$tree/$line" ] || printf '#pragma once\n' >"$tree/$line"
    printf '#include "%s"\n' "$line" >>"$tree/$file"
  done
}
mutual "$work/mutual" 'platform/windows/Model.cpp|platform/windows/Shape.h' \
  'platform/windows/Shape.cpp|platform/windows/Model.h'
out="$(bash "$check" "$work/mutual" 2>&1)"
if [ $? -eq 0 ] || ! grep -qF "$work/mutual/platform/windows/Model.cpp" <<<"$out" ||
  ! grep -qF "$work/mutual/platform/windows/Shape.cpp" <<<"$out"; then
  echo "FAIL: two rooms that include each other passed, or the refusal names not both files: $out"
  failures=$((failures + 1))
fi
mutual "$work/mutualHeaders" 'core/Tables.h|core/Marks.h' 'core/Marks.cpp|core/Tables.h'
if bash "$check" "$work/mutualHeaders" >/dev/null 2>&1; then
  echo "FAIL: a header and a source of two rooms that include each other passed"
  failures=$((failures + 1))
fi
mutual "$work/oneWay" 'core/Tables.cpp|core/Marks.h' 'core/Tables.cpp|core/Tables.h' 'core/Marks.cpp|core/Marks.h'
if ! out="$(bash "$check" "$work/oneWay" 2>&1)"; then
  echo "FAIL: rooms that include one way passed not: $out"
  failures=$((failures + 1))
fi

# The program's own sources keep the floors.
if ! out="$(bash "$check" "$here/src" 2>&1)"; then
  echo "FAIL: the sources break the floors: $out"
  failures=$((failures + 1))
fi

if [ $failures -ne 0 ]; then
  echo "$failures layering case(s) failed"
  exit 1
fi
echo "layering check cases passed"
