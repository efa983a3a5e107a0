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

# Rooms that include one another round a loop, of two rooms or of any
# number, are refused, naming every file of the loop; includes one way, or
# a source with its own header, pass. A header and its source are one room:
# the loop is refused whichever of them includes.
loop() {  # tree, then "file|include" lines
  local tree="$1"
  shift
  for entry in "$@"; do
    IFS='|' read -r file line <<<"$entry"
    mkdir -p "$tree/$(dirname "$file")" "$tree/$(dirname "$line")"
    [ -f "$tree/$line" ] || printf '#pragma once\n' >"$tree/$line"
    printf '#include "%s"\n' "$line" >>"$tree/$file"
  done
}
refusedNaming() {  # what, tree, then the files the refusal must name
  local what="$1" tree="$2" out
  shift 2
  if out="$(bash "$check" "$tree" 2>&1)"; then
    echo "FAIL: $what passed the check"
    failures=$((failures + 1))
    return
  fi
  for file in "$@"; do
    if ! grep -qF "$tree/$file includes" <<<"$out"; then
      echo "FAIL: the refusal of $what does not name $file: $out"
      failures=$((failures + 1))
    fi
  done
}
passes() {  # what, tree
  local out
  if ! out="$(bash "$check" "$2" 2>&1)"; then
    echo "FAIL: $1 did not pass: $out"
    failures=$((failures + 1))
  fi
}
loop "$work/pair" 'platform/windows/Model.cpp|platform/windows/Shape.h' \
  'platform/windows/Shape.cpp|platform/windows/Model.h'
refusedNaming "two rooms that include each other" "$work/pair" \
  platform/windows/Model.cpp platform/windows/Shape.cpp
loop "$work/pairHeaders" 'core/Tables.h|core/Marks.h' 'core/Marks.cpp|core/Tables.h'
refusedNaming "a header and a source of two rooms that include each other" "$work/pairHeaders" \
  core/Tables.h core/Marks.cpp
loop "$work/three" 'platform/windows/Model.cpp|platform/windows/Input.h' \
  'platform/windows/Input.cpp|platform/windows/Dialogs.h' 'platform/windows/Dialogs.cpp|platform/windows/Model.h'
refusedNaming "three rooms round a loop" "$work/three" \
  platform/windows/Model.cpp platform/windows/Input.cpp platform/windows/Dialogs.cpp
# Five rooms over two floors, the loop closed by a header.
loop "$work/five" 'core/A.cpp|core/B.h' 'core/B.h|core/C.h' 'core/C.cpp|platform/text/D.h' \
  'platform/text/D.cpp|platform/text/E.h' 'platform/text/E.h|core/A.h'
out="$(bash "$check" "$work/five" 2>&1)"
if [ $? -eq 0 ] || ! grep -qF "$work/five/core/A.cpp includes core/B.h" <<<"$out"; then
  echo "FAIL: a loop of five rooms (one include down the floors' wrong way) was not refused as a loop: $out"
  failures=$((failures + 1))
fi
loop "$work/oneWay" 'core/Tables.cpp|core/Marks.h' 'core/Tables.cpp|core/Tables.h' 'core/Marks.cpp|core/Marks.h' \
  'core/Marks.cpp|core/Rows.h' 'core/Tables.cpp|core/Rows.h'
passes "rooms that include one way, also by two ways to one room" "$work/oneWay"
# A loop of the known list passes; an include that makes a new loop with
# one of its rooms is refused, though every other include of it is known;
# a known loop that no longer stands, all its rooms there, is refused.
loop "$work/known" 'startlists/Datavisa.cpp|startlists/HN.h' 'startlists/HN.cpp|startlists/Datavisa.h'
passes "a loop of the known list" "$work/known"
loop "$work/knownAndNew" 'startlists/Datavisa.cpp|startlists/HN.h' 'startlists/HN.cpp|startlists/Datavisa.h' \
  'startlists/HN.cpp|startlists/Prop.h' 'startlists/Prop.cpp|startlists/Datavisa.h'
refusedNaming "a new loop through the rooms of a known one" "$work/knownAndNew" \
  startlists/HN.cpp startlists/Prop.cpp startlists/Datavisa.cpp
loop "$work/knownGone" 'startlists/Datavisa.cpp|startlists/HN.h' 'startlists/HN.cpp|startlists/HN.h'
out="$(bash "$check" "$work/knownGone" 2>&1)"
if [ $? -eq 0 ] || ! grep -qF 'startlists/Datavisa startlists/HN' <<<"$out"; then
  echo "FAIL: a known loop that no longer stands passed, or its refusal does not name it: $out"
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
