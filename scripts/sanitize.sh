#!/usr/bin/env bash
# Builds every test with AddressSanitizer (leak checking on) and
# UndefinedBehaviorSanitizer into build-asan/ and runs them all, each in its
# own process; any report of either sanitizer fails the test that made it.
# Leaks inside the system's libraries that our code cannot free are listed,
# each with its reason, in scripts/lsan.supp.
# SITREL_JOBS (else CMAKE_BUILD_PARALLEL_LEVEL, else one per processor) sets
# how many compile jobs, and then how many tests, run at once.
# Usage: scripts/sanitize.sh [ctest arguments, e.g. -R Teletext]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
# Like build/, a new build-asan/ takes its settings from here and the
# environment, and keeps them afterwards.
bash scripts/configure.sh build-asan -DSITREL_SANITIZE=ON -- CMAKE_BUILD_TYPE=RelWithDebInfo SITREL_WERROR=OFF
jobs="${SITREL_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "sanitize.sh: SITREL_JOBS must be a whole number of jobs, 1 or more (not \"$jobs\")." >&2
  exit 2
fi
targets=$(cd build-asan && ninja -t targets all | sed -n 's/^\(test_[a-z0-9]*\): .*/\1/p' | sort -u)
# The script tests start the program itself.
cmake --build build-asan -j "$jobs" --target $targets sitrel-v5
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
cd build-asan
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" "$@"
