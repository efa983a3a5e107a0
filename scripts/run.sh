#!/usr/bin/env bash
# Sets up the machine, builds the program (not the tests and benchmarks) in
# this checkout's build/ and starts it in the folder the command was run
# from: the program's file dialogs ("Hämta system", "Spara system", …) open
# there, not among the sources.
# Usage: scripts/run.sh [program arguments]
# SITREL_RUN_PROGRAM (for the script's own test) names a program to start in
# place of build/sitrel-v5, without the set-up and the build.
set -euo pipefail
checkout="$(cd "$(dirname "$0")/.." && pwd)"
program="${SITREL_RUN_PROGRAM:-}"
if [ -z "$program" ]; then
  bash "$checkout/scripts/build.sh" sitrel-v5
  program="$checkout/build/sitrel-v5"
fi
exec "$program" "$@"
