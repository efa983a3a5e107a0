#!/usr/bin/env bash
# The include order check on small planted trees: each case writes one file
# (its lines joined by \n) into a fresh tree and says whether the check must
# pass. Then a file out of order is put right by the fixer, and the program's
# own files keep the order.
set -uo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
check="$here/scripts/includes.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
# file | its text | expected (pass/fail)
cases=(
  'core/Globals.cpp|#include "core/Globals.h"\n\n#include "platform/windows/Form.h"\n\n#include <QString>\n\n#include <string>\n\nint x;|pass'
  # The own header first, in either form.
  'core/Globals.cpp|#include "platform/windows/Form.h"\n#include "core/Globals.h"|fail'
  'core/Globals.cpp|#include "platform/windows/Form.h"\n\n#include "core/Globals.h"|fail'
  'bench/Largest.cpp|#include "Largest.h"\n\n#include "core/Globals.h"|pass'
  # A header has no own header: one of its name beside it is a project header.
  'core/Globals.h|#pragma once\n// The tables.\n\n#include "core/Windows.h"\n\n#include <string>|pass'
  # Every floor bottom up passes, so a swap of two neighbours in the floors
  # of the layering check makes this case fail.
  'app/Huvf.cpp|#include "app/Huvf.h"\n\n#include "platform/A.h"\n#include "core/A.h"\n#include "coupons/A.h"\n#include "groups/A.h"\n#include "conditions/A.h"\n#include "startlists/A.h"\n#include "singlerows/A.h"\n#include "output/A.h"\n#include "systemfile/A.h"\n#include "grading/A.h"\n#include "app/A.h"|pass'
  'app/Huvf.cpp|#include "app/Huvf.h"\n\n#include "core/Windows.h"\n#include "platform/windows/Form.h"|fail'
  'app/Huvf.cpp|#include "app/Huvf.h"\n\n#include "app/Build.h"\n#include "core/Windows.h"|fail'
  # By path inside a floor.
  'app/Huvf.cpp|#include "core/Windows.h"\n#include "core/Globals.h"|fail'
  # Tests: the floors, then the support, then the headers beside the file.
  'app/T.cpp|#include "app/Huvf.h"\n#include "support/TestSupport.h"\n#include "CouponWindows.h"\n\n#include <gtest/gtest.h>|pass'
  'app/T.cpp|#include "support/TestSupport.h"\n#include "app/Huvf.h"|fail'
  'app/T.cpp|#include "CouponWindows.h"\n#include "support/TestSupport.h"|fail'
  # The project, Qt, the other libraries, the standard library.
  'app/T.cpp|#include <QString>\n\n#include "core/Globals.h"|fail'
  'app/T.cpp|#include "core/Globals.h"\n\n#include <string>\n\n#include <QString>|fail'
  'app/T.cpp|#include "core/Globals.h"\n\n#include <QString>\n\n#include <curl/curl.h>\n#include <openssl/ssl.h>\n\n#include <string>\n#include <sys/stat.h>\n#include <unistd.h>|pass'
  'app/T.cpp|#include <QString>\n\n#include <string>\n\n#include <gtest/gtest.h>|fail'
  'app/T.cpp|#include <string>\n#include <algorithm>|fail'
  # One blank line between two groups, none inside one.
  'app/T.cpp|#include "core/Globals.h"\n#include <QString>|fail'
  'app/T.cpp|#include "core/Globals.h"\n\n\n#include <QString>|fail'
  'app/T.cpp|#include "core/A.h"\n\n#include "core/B.h"|fail'
  # A comment above an include goes with it; one standing apart is refused.
  'app/T.cpp|#include "core/A.h"\n// Why B.\n#include "core/B.h"\n\n// The code.\nint x;|pass'
  'app/T.cpp|#include "core/A.h"\n// Why B.\n\n#include "core/B.h"|fail'
  # Includes under #if stay whole, after the rest.
  'app/T.cpp|#include "core/A.h"\n\n#include <vector>\n\n#if defined(__SSE2__)\n#include <emmintrin.h>\n#endif\n\nint x;|pass'
  'app/T.cpp|#if defined(__SSE2__)\n#include <emmintrin.h>\n#endif\n\n#include <vector>|fail'
  # An include below code is refused: moving it could change the code.
  'app/T.cpp|#include <vector>\n\nint x;\n#include <string>|fail'
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r file text expected <<<"$c"
  n=$((n + 1))
  tree="$work/case$n"
  mkdir -p "$tree/$(dirname "$file")" "$tree/platform"
  # A file in order beside it, so that the check has more than the planted file.
  printf '#pragma once\n#include <QString>\n' >"$tree/platform/Base.h"
  printf '%b\n' "$text" >"$tree/$file"
  out="$(bash "$check" "$tree" 2>&1)"
  rc=$?
  if [ "$expected" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL: $file with '$text' should pass the check; it said: $out"
    failures=$((failures + 1))
  elif [ "$expected" = fail ]; then
    if [ $rc -eq 0 ]; then
      echo "FAIL: $file with '$text' should fail the check; it said: $out"
      failures=$((failures + 1))
    elif ! grep -qF "$tree/$file" <<<"$out"; then
      echo "FAIL: the refusal of '$text' does not name $file: $out"
      failures=$((failures + 1))
    fi
  fi
done

# A file out of order fails, and the fixer puts it right: the own header,
# the floors bottom up, Qt, the other libraries, the standard library, the
# comment with its include, the code below untouched. A second run changes
# nothing, and the file in order beside it is left as it was.
tree="$work/planted"
mkdir -p "$tree/grading" "$tree/platform"
printf '#pragma once\n#include <QString>\n' >"$tree/platform/Base.h"
cat >"$tree/grading/Grading.cpp" <<'EOF'
// Grading after the races.
#include <vector>
#include <QString>
#include "grading/Ledger.h"
#include <gtest/gtest.h>
#include "core/Globals.h"
#include <algorithm>

// Why the rows.
#include "conditions/RowEngine.h"
#include "platform/saves/TextFile.h"
#include "grading/Grading.h"

namespace sitrel {
int graded = 0;
}
EOF
cat >"$work/expected" <<'EOF'
// Grading after the races.
#include "grading/Grading.h"

#include "platform/saves/TextFile.h"
#include "core/Globals.h"
// Why the rows.
#include "conditions/RowEngine.h"
#include "grading/Ledger.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sitrel {
int graded = 0;
}
EOF
cp "$tree/platform/Base.h" "$work/base"
if out="$(bash "$check" "$tree" 2>&1)"; then
  echo "FAIL: the planted file out of order passed the check: $out"
  failures=$((failures + 1))
elif ! grep -qF "$tree/grading/Grading.cpp has its includes out of order" <<<"$out"; then
  echo "FAIL: the check does not name the planted file: $out"
  failures=$((failures + 1))
fi
if ! out="$(bash "$check" --fix "$tree" 2>&1)" || ! grep -qF "1 of 2 files put in order" <<<"$out"; then
  echo "FAIL: the fixer did not put the one planted file right: $out"
  failures=$((failures + 1))
fi
if ! diff -u "$work/expected" "$tree/grading/Grading.cpp"; then
  echo "FAIL: the fixer left the planted file in another order (diff above)"
  failures=$((failures + 1))
fi
if ! cmp -s "$work/base" "$tree/platform/Base.h"; then
  echo "FAIL: the fixer changed a file that was in order"
  failures=$((failures + 1))
fi
if ! out="$(bash "$check" "$tree" 2>&1)"; then
  echo "FAIL: the fixed file fails the check: $out"
  failures=$((failures + 1))
fi
if ! out="$(bash "$check" --fix "$tree" 2>&1)" || ! grep -qF "0 of 2 files put in order" <<<"$out"; then
  echo "FAIL: a second run of the fixer changed files: $out"
  failures=$((failures + 1))
fi

# A file the fixer cannot order is named and left as it is.
tree="$work/below"
mkdir -p "$tree/core"
printf '#include <vector>\n#include <string>\n\nint x;\n#include <map>\n' >"$tree/core/Late.cpp"
cp "$tree/core/Late.cpp" "$work/late"
if out="$(bash "$check" --fix "$tree" 2>&1)" || ! grep -qF "$tree/core/Late.cpp:5: an include below code" <<<"$out"; then
  echo "FAIL: the fixer did not refuse an include below code: $out"
  failures=$((failures + 1))
fi
if ! cmp -s "$work/late" "$tree/core/Late.cpp"; then
  echo "FAIL: the fixer changed a file it refused"
  failures=$((failures + 1))
fi

# The program's own files keep the order.
if ! out="$(bash "$check" 2>&1)"; then
  echo "FAIL: the sources break the include order: $out"
  failures=$((failures + 1))
fi

if [ $failures -ne 0 ]; then
  echo "$failures include order case(s) failed"
  exit 1
fi
echo "include order check cases passed"
