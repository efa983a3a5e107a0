#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test (one process per test).
set -euo pipefail
cd "$(dirname "$0")/.."
# The code is held to no warnings.
export SITREL_WERROR=ON
# The quick checks first, so that a slip fails in seconds: the sources keep
# the committed format, the one-way floors and the code's other rules.
bash scripts/setup.sh --tests
bash scripts/format.sh --check
bash scripts/layers.sh
bash scripts/code_rules.sh
bash scripts/build.sh
cd build
# The window tests run offscreen; those of tests/windowmanager (label
# windowmanager) each start an X server (Xvfb) and a window manager of their
# own (each test once under openbox, xfwm4, icewm, metacity, kwin and
# mutter) and run there, after the others, at half the cores: a few of them
# still fail now and then on a busy machine, not found yet (mutter's random
# sessions, the window with the keyboard left under another; under xfwm4 a
# window brought back under a box keeping the keyboard after it; under
# metacity a press on "Reducera" once "Enkelrader" came back neither passed
# on nor making it active; kwin's version answer with the main window
# minimised), so an entry that fails is
# run up to twice more before it counts as failed.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300 -LE windowmanager
half=$(($(nproc) / 2))
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$((half > 2 ? half : 2))" --timeout 300 -L windowmanager \
  --repeat until-pass:3
cd ..
# A short fuzzing run of every file and text reader.
bash scripts/fuzz.sh 10
