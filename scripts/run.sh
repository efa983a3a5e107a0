#!/usr/bin/env bash
# Sets up the machine, builds the program (not the tests and benchmarks) and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh sitrel-v5
exec ./build/sitrel-v5 "$@"
