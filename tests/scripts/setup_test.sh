#!/usr/bin/env bash
# The set-up's own lists: the run command's (scripts/setup.sh) holds what the
# build and the program need and no test tool; the test command's
# (--tests) adds the test tools, with the sanitizer runtime of the clang
# installed here. Where apt-cache is there, every package of both lists is
# one this Debian release offers.
set -uo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
setup="$here/scripts/setup.sh"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

run_list="$(bash "$setup" --list)" || fail "setup.sh --list ended with an error"
test_list="$(bash "$setup" --tests --list)" || fail "setup.sh --tests --list ended with an error"
[ -n "$run_list" ] || fail "the run command's list is empty"

# What only the tests, benchmarks, fuzzing and sanitizer runs use.
test_tools=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang clang-format
  xvfb xauth openbox xfwm4 icewm metacity dbus-daemon libxcb-xtest0-dev weston poppler-utils acl passwd util-linux libcap2-bin)
for p in $run_list; do
  for t in "${test_tools[@]}"; do
    [ "$p" = "$t" ] && fail "the run command installs the test tool $p"
  done
  [[ "$p" == libclang-rt* ]] && fail "the run command installs the sanitizer runtime $p"
done
# What the build and the program need, in the run command's list.
for p in cmake ninja-build g++ qt6-base-dev libcurl4-openssl-dev qt6-wayland libacl1-dev; do
  grep -qx -- "$p" <<<"$run_list" || fail "the run command's list lacks $p"
done
# The test command's list holds the run command's and every test tool.
for p in $run_list "${test_tools[@]}"; do
  grep -qx -- "$p" <<<"$test_list" || fail "the test command's list lacks $p"
done
# The sanitizer runtime follows the clang installed (Debian 12's is 14, a
# later release's another).
runtime="$(grep '^libclang-rt' <<<"$test_list")"
if command -v clang >/dev/null 2>&1; then
  major="$(clang -dumpversion | cut -d. -f1)"
  [ "$runtime" = "libclang-rt-$major-dev" ] ||
    fail "the sanitizer runtime is \"$runtime\", not clang $major's libclang-rt-$major-dev"
else
  [ "$runtime" = libclang-rt-dev ] || fail "without clang the sanitizer runtime is \"$runtime\", not libclang-rt-dev"
fi
# Every package is one this release offers.
if command -v apt-cache >/dev/null 2>&1 && [ -n "$(apt-cache policy cmake 2>/dev/null | grep Candidate)" ]; then
  # One apt-cache call for the whole list: each package's candidate version.
  # shellcheck disable=SC2086 # the list splits into package names on purpose
  offered="$(apt-cache policy $test_list 2>/dev/null |
    awk '/^[^ ].*:$/ { name = substr($0, 1, length($0) - 1) } /^ +Candidate: / && $2 != "(none)" { print name }')"
  for p in $test_list; do
    grep -qx -- "$p" <<<"$offered" || fail "this Debian release offers no package $p"
  done
fi

if [ $failures -ne 0 ]; then
  echo "$failures set-up list check(s) failed"
  exit 1
fi
echo "set-up list checks passed"
