#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Runs apt-get only for what is missing; uses sudo when not root.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libfontconfig-dev
  libcurl4-openssl-dev libssl-dev openssl
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  qt6-translations-l10n
  fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth
  openbox xfwm4 icewm metacity mutter kwin-x11 kwin-style-breeze dbus-daemon libxcb1-dev libxcb-xtest0-dev
  poppler-utils
)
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
  echo "Installing the Debian packages the build and the tests need (with apt-get;"
  echo "a few minutes the first time): ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
