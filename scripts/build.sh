#!/usr/bin/env bash
# Sets up the machine and builds into build/: the given targets, or everything
# (program, tests, benchmarks) when none is given.
# A new build folder is configured as RelWithDebInfo with SITREL_WERROR=OFF;
# after that a build keeps the folder's settings unless CMAKE_BUILD_TYPE or
# SITREL_WERROR (ON turns compiler warnings into errors) is set in the
# environment, so the run and test commands never rebuild each other's work.
# The program alone (the run command) needs only the build's and the
# program's packages, and a new folder is configured without the tests
# (SITREL_TESTS=OFF); any other build sets up and configures the tests too.
# SITREL_JOBS (else CMAKE_BUILD_PARALLEL_LEVEL, else one per processor) sets
# how many compile jobs run at once: fewer on a machine short of memory.
# Usage: scripts/build.sh [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$*" = sitrel-v5 ]; then
  bash scripts/setup.sh
  tests_default=OFF
else
  bash scripts/setup.sh --tests
  export SITREL_TESTS=ON
  tests_default=ON
fi
if [ ! -f build/CMakeCache.txt ]; then
  echo "Configuring a new build folder, $(pwd)/build."
fi
bash scripts/configure.sh build -- CMAKE_BUILD_TYPE=RelWithDebInfo SITREL_WERROR=OFF SITREL_TESTS=$tests_default
targets=()
for t in "$@"; do targets+=(--target "$t"); done
if [ $# -eq 0 ]; then
  what="everything: the program, its tests and benchmarks"
elif [ "$*" = sitrel-v5 ]; then
  what="the program sitrel-v5"
else
  what="$*"
fi
# Ninja's log names what it has compiled before: without it nothing has been.
if [ ! -f build/.ninja_log ]; then
  echo "Building $what in build/. The first build compiles every source file"
  echo "and takes several minutes; later builds compile only what changed."
else
  echo "Building $what in build/."
fi
jobs="${SITREL_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "build.sh: SITREL_JOBS must be a whole number of jobs, 1 or more (not \"$jobs\")." >&2
  exit 2
fi
cmake --build build -j "$jobs" "${targets[@]}"
