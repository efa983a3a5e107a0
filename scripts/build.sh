#!/usr/bin/env bash
# Sets up the machine and builds into build/: the given targets, or everything
# (program, tests, benchmarks) when none is given.
# A new build folder is configured as RelWithDebInfo with SITREL_WERROR=OFF;
# after that a build keeps the folder's settings unless CMAKE_BUILD_TYPE or
# SITREL_WERROR (ON turns compiler warnings into errors) is set in the
# environment, so the run and test commands never rebuild each other's work.
# Usage: scripts/build.sh [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ ! -f build/CMakeCache.txt ]; then
  echo "Configuring a new build folder, $(pwd)/build."
fi
bash scripts/configure.sh build -- CMAKE_BUILD_TYPE=RelWithDebInfo SITREL_WERROR=OFF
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
cmake --build build -j "$(nproc)" "${targets[@]}"
