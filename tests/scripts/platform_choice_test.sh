#!/usr/bin/env bash
# The real program binary takes the platform its session calls for: wherever
# there is an X display (a Wayland session's XWayland too, whatever the
# desktop) the X display first, Qt's wayland platform after; natively on
# Wayland only without an X display; a platform the caller names stands.
# Read from Qt's own log of the platforms it tries (qt.qpa.plugin); the
# displays named are not there, so the program ends at once, saying so.
# Usage: platform_choice_test.sh PROGRAM
set -uo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/home" "$work/runtime"
ulimit -c 0

failures=0
# case name | environment settings | platforms Qt is to try, in turn
cases=(
  'a Wayland session with XWayland|WAYLAND_DISPLAY=sitrel-none DISPLAY=:9999|xcb;wayland'
  "KDE's Wayland session|WAYLAND_DISPLAY=sitrel-none DISPLAY=:9999 XDG_CURRENT_DESKTOP=KDE|xcb;wayland"
  "GNOME's Wayland session|WAYLAND_DISPLAY=sitrel-none DISPLAY=:9999 XDG_CURRENT_DESKTOP=ubuntu:GNOME|xcb;wayland"
  "sway's session|WAYLAND_DISPLAY=sitrel-none DISPLAY=:9999 XDG_CURRENT_DESKTOP=sway|xcb;wayland"
  'a Wayland session without an X display|WAYLAND_DISPLAY=sitrel-none XDG_CURRENT_DESKTOP=KDE|wayland'
  'an X session|DISPLAY=:9999|xcb'
  "the caller's choice in GNOME's session|WAYLAND_DISPLAY=sitrel-none DISPLAY=:9999 XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORM=wayland|wayland"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name settings expected <<<"$c"
  # shellcheck disable=SC2086 # the settings split into words on purpose
  out="$(env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
    QT_LOGGING_RULES="qt.qpa.plugin=true" $settings timeout 60 "$program" 2>&1)"
  rc=$?
  tried="$(sed -n 's/.*init_platform called with pluginNamesWithArguments "\([^"]*\)".*/\1/p' <<<"$out" | head -1)"
  if [ $rc -eq 124 ] || [ $rc -ge 128 ]; then
    echo "FAIL ($name): the program ended with $rc; it said:"
    echo "$out"
    failures=$((failures + 1))
  elif [ "$tried" != "$expected" ]; then
    echo "FAIL ($name): Qt tried \"$tried\", not \"$expected\""
    failures=$((failures + 1))
  fi
done

if [ $failures -ne 0 ]; then
  echo "$failures platform case(s) failed"
  exit 1
fi
echo "platform cases passed"
