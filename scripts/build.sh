#!/usr/bin/env bash
# Configures and builds everything (program, tests, benchmarks) into build/.
# SITREL_WERROR=ON in the environment turns compiler warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSITREL_WERROR="${SITREL_WERROR:-OFF}" >/dev/null
cmake --build build -j "$(nproc)"
