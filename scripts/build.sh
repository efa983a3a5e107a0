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
bash scripts/configure.sh build -- CMAKE_BUILD_TYPE=RelWithDebInfo SITREL_WERROR=OFF
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "$(nproc)" "${targets[@]}"
