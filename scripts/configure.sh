#!/usr/bin/env bash
# Configures a build folder so that the scripts sharing it never undo each
# other's settings, and runs CMake only when something is to change.
# Usage: scripts/configure.sh FOLDER [-DNAME=VALUE ...] [-- NAME=DEFAULT ...]
# A new folder gets the Ninja generator, the -D arguments before "--", and
# each NAME after it from the environment, else its DEFAULT. A folder with a
# cache keeps it: a NAME is passed only when the environment sets it to a
# value other than the cached one. (The build itself re-runs CMake when a
# CMakeLists.txt changes.)
set -euo pipefail
cd "$(dirname "$0")/.."
folder="$1"
shift
fixed=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  fixed+=("$1")
  shift
done
[ $# -gt 0 ] && shift
args=()
if [ ! -f "$folder/CMakeCache.txt" ]; then
  args=(-G Ninja "${fixed[@]}")
  for pair in "$@"; do
    name="${pair%%=*}"
    args+=("-D$name=${!name:-${pair#*=}}")
  done
else
  for pair in "$@"; do
    name="${pair%%=*}"
    if [ -n "${!name:-}" ]; then
      cached=$(sed -n "s/^$name:[A-Z]*=//p" "$folder/CMakeCache.txt")
      if [ "${!name}" != "$cached" ]; then args+=("-D$name=${!name}"); fi
    fi
  done
fi
if [ ${#args[@]} -gt 0 ] || [ ! -f "$folder/build.ninja" ]; then
  cmake -S . -B "$folder" "${args[@]}" >/dev/null
fi
