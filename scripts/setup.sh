#!/usr/bin/env bash
# Installs the Debian packages (Debian 12, bookworm) the build and the program
# need, and with --tests also those the tests, benchmarks, fuzzing and
# sanitizer runs need. Runs apt-get only for what is missing; uses sudo when
# not root. The run command installs the first set only: a player's machine
# gets no test tools.
# Usage: scripts/setup.sh [--tests] [--list]
#   --list prints the packages of the set, one a line, and installs nothing.
set -euo pipefail
tests=no
list=no
for arg in "$@"; do
  case "$arg" in
    --tests) tests=yes ;;
    --list) list=yes ;;
    *)
      echo "setup.sh: unknown argument $arg (use --tests, --list)" >&2
      exit 2
      ;;
  esac
done
# The build and the program: compiler and build tools, Qt with its Swedish
# texts and its Wayland platform (taken natively in a Wayland session), the
# fonts, libcurl with OpenSSL, fontconfig, xcb and libacl.
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libfontconfig-dev libxcb1-dev libacl1-dev
  libcurl4-openssl-dev libssl-dev openssl
  qt6-translations-l10n qt6-wayland
  fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
)
if [ "$tests" = yes ]; then
  # The sanitizer runtime of the clang that is installed (its major version
  # names the package); before clang is installed, the runtime of Debian's
  # default clang, which comes with it.
  clang_runtime=libclang-rt-dev
  if command -v clang >/dev/null 2>&1; then
    major="$(clang -dumpversion 2>/dev/null | cut -d. -f1)"
    if [[ "$major" =~ ^[0-9]+$ ]]; then clang_runtime="libclang-rt-$major-dev"; fi
  fi
  packages+=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang "$clang_runtime" clang-format
    xvfb xauth
    openbox xfwm4 icewm metacity dbus-daemon libxcb-xtest0-dev
    weston
    fonts-noto-color-emoji
    poppler-utils
    acl
    passwd util-linux libcap2-bin
  )
fi
if [ "$list" = yes ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
# One dpkg-query for the whole list: the run command's start waits on this.
installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  sed -n 's/^\([^ ]*\) install ok installed$/\1/p' | tr '\n' ' ' || true) "
missing=()
for p in "${packages[@]}"; do
  if [[ "$installed" != *" $p "* ]]; then missing+=("$p"); fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  if [ "$tests" = yes ]; then
    echo "Installing the Debian packages the build and the tests need (with apt-get;"
  else
    echo "Installing the Debian packages the build and the program need (with apt-get;"
  fi
  echo "a few minutes the first time): ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
