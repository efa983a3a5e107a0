#!/usr/bin/env bash
# Builds the readers' fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for a short while.
# Usage: scripts/fuzz.sh [seconds per target, default 10]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
# Like build/, a new build-fuzz/ takes its settings from here and the
# environment, and keeps them afterwards unless SITREL_WERROR is set.
bash scripts/configure.sh build-fuzz -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSITREL_FUZZ=ON -- SITREL_WERROR=OFF
targets=$(cd build-fuzz && ninja -t targets all | sed -n 's/^\(fuzz_[a-z_0-9]*\): .*/\1/p' | sort -u)
cmake --build build-fuzz -j "$(nproc)" --target $targets
for t in $targets; do
  corpus="build-fuzz/corpus/$t"
  mkdir -p "$corpus"
  if [ -d "fuzz/seeds/${t#fuzz_}" ]; then cp -n fuzz/seeds/"${t#fuzz_}"/* "$corpus"/ 2>/dev/null || true; fi
  echo "== $t (${seconds}s)"
  "build-fuzz/$t" -max_total_time="$seconds" -max_len=65536 -print_final_stats=0 "$corpus" 2>&1 | tail -n 2
done
