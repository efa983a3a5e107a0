#!/usr/bin/env bash
# The program started with no desktop to show a window on (a text console,
# ssh without a display), or with a display named that is not there, says in
# Swedish that it needs a desktop session and ends with code 1: no abort, no
# core. The real program binary, in a cleaned environment.
# Usage: no_desktop_test.sh PROGRAM
set -uo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/home" "$work/runtime"
ulimit -c 0

failures=0
# case name | environment settings beside the cleaned ones
cases=(
  'no display at all|'
  'an X display named that is not there|DISPLAY=:9999'
  'a Wayland socket named that is not there|WAYLAND_DISPLAY=sitrel-none'
)
for c in "${cases[@]}"; do
  name="${c%%|*}"
  extra="${c#*|}"
  # shellcheck disable=SC2086 # the settings split into words on purpose
  out="$(env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 $extra \
    timeout 60 "$program" 2>&1)"
  rc=$?
  problem=""
  if [ $rc -eq 124 ]; then
    problem="did not end within a minute"
  elif [ $rc -ge 128 ]; then
    problem="ended by signal $((rc - 128)) (exit $rc)"
  elif [ $rc -eq 0 ]; then
    problem="ended with code 0"
  elif [[ "$out" != *"Sitrel för V5 behöver en skrivbordsmiljö: en X-skärm (DISPLAY) eller en Wayland-session"* ]]; then
    problem="did not say in Swedish that it needs a desktop session"
  elif [[ "$out" == *"Reinstalling the application"* ]]; then
    problem="passed on Qt's misleading advice to reinstall"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL ($name): the program $problem; it said:"
    echo "$out"
    failures=$((failures + 1))
  fi
done

if [ $failures -ne 0 ]; then
  echo "$failures no-desktop case(s) failed"
  exit 1
fi
echo "no-desktop cases passed"
