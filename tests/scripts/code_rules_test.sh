#!/usr/bin/env bash
# The code rule check on small planted trees: each case writes one file with
# one line into a fresh tree and says whether the check must pass; a refusal
# names the file. Then the project's own sources.
set -uo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
check="$here/scripts/code_rules.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
# file | line | expected (pass/fail)
cases=(
  # A window's flags: the form's file alone.
  'src/platform/windows/Form.cpp|    setWindowFlags(flags);|pass'
  'src/platform/windows/Form.cpp|    setWindowFlag(Qt::Tool, on);|pass'
  'src/platform/windows/Dialogs.cpp|    box->setWindowFlags(box->windowFlags() \| Qt::Tool);|fail'
  'src/app/Huvf.cpp|    setWindowFlag(Qt::WindowStaysOnTopHint);|fail'
  'src/core/Info.cpp|    overrideWindowFlags(Qt::Tool);|fail'
  'src/core/Info.cpp|    // setWindowFlags(Qt::Tool) is only a comment|pass'
  'src/core/Info.cpp|    const QString s = "a // b"; setWindowFlags(Qt::Tool);|fail'
  # A native window's flags: the X desktop's file alone; item flags are no window's.
  'src/platform/windows/DesktopX11.cpp|    native->setFlags(flags);|pass'
  'src/platform/windows/WindowModel.cpp|    native->setFlags(flags);|fail'
  'src/platform/windows/EditGrid.cpp|    item->setFlags(Qt::ItemIsEnabled);|pass'
  # The keyboard: asked for by the window model alone, performed by the desktops.
  'src/platform/windows/WindowModel.cpp|        desktop().giveTheKeyboard(box);|pass'
  'src/platform/windows/WindowModel.cpp|    form->activateWindow();|pass'
  'src/platform/windows/DesktopX11.cpp|            window->activateWindow();|pass'
  'src/platform/windows/Form.cpp|    activateWindow();|fail'
  'src/platform/windows/Form.cpp|            next->activateWindow();|fail'
  'src/app/Huvf.cpp|    desktop().giveTheKeyboard(this);|fail'
  'src/platform/windows/Desktop.h|    virtual void giveTheKeyboard(QWidget* window) = 0;|pass'
  # The native window's request and the toolkit's own setting of the active
  # window ask for the keyboard too.
  'src/platform/windows/WindowModel.cpp|    form->windowHandle()->requestActivate();|pass'
  'src/platform/windows/DesktopWayland.cpp|        native->requestActivate();|pass'
  'src/platform/windows/Form.cpp|    windowHandle()->requestActivate();|fail'
  'src/startlists/Datavisa.cpp|    Data->windowHandle()->requestActivate();|fail'
  'src/platform/windows/Form.cpp|    QApplication::setActiveWindow(next);|fail'
  'src/app/Huvf.cpp|    qApp->setActiveWindow(this);|fail'
  'src/platform/windows/DesktopX11.cpp|    QApplication::setActiveWindow(window);|pass'
  # The desktop's choice and the platform's choice at start are no desktops.
  'src/platform/windows/DesktopChoice.cpp|    desktop().giveTheKeyboard(window);|fail'
  'src/platform/windows/DesktopSession.cpp|    w->activateWindow();|fail'
  # Constants are PascalCase, in the program, its tests, benchmarks and
  # fuzz targets, at any scope and however declared.
  'src/platform/saves/SaveLock.cpp|constexpr int kSaveLockWaitMs = 100;|fail'
  'src/platform/saves/SaveLock.cpp|constexpr int SaveLockWaitMs = 100;|pass'
  'src/core/Globals.h|    static constexpr std::size_t kChunks{16};|fail'
  'src/core/Globals.cpp|const QString kFilter = QStringLiteral("V5 (*.V5)");|fail'
  'src/core/Globals.cpp|static const char* const kNames[] = {"a", "b"};|fail'
  'src/core/Globals.cpp|    const int a = 1, kB = 2;|fail'
  'tests/core/GlobalsTest.cpp|constexpr int kRows = 3;|fail'
  'bench/refuse_oversized.cpp|constexpr int kLines = 3;|fail'
  'fuzz/copyentry_fuzz.cpp|const std::string kOld = "a";|fail'
  'src/core/Globals.cpp|    const int rows = kRows;|pass'
  'bench/memo_fill.cpp|    const auto unit = benchmark::kMillisecond;|pass'
  'src/core/Globals.cpp|// constexpr int kRows = 3; only a comment|pass'
  'src/core/Globals.cpp|enum Kind { kPlain, kBold };|pass'
)
n=0
for c in "${cases[@]}"; do
  file="${c%%|*}"
  rest="${c#*|}"
  line="${rest%|*}"
  line="${line//\\|/|}"
  expected="${c##*|}"
  n=$((n + 1))
  tree="$work/case$n"
  mkdir -p "$tree/$(dirname "$file")" "$tree/src"
  printf '%s\n' "$line" >"$tree/$file"
  out="$(bash "$check" "$tree" 2>&1)"
  rc=$?
  if [ "$expected" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL: $file with '$line' should pass the check; it said: $out"
    failures=$((failures + 1))
  elif [ "$expected" = fail ]; then
    if [ $rc -eq 0 ]; then
      echo "FAIL: $file with '$line' should fail the check; it said: $out"
      failures=$((failures + 1))
    elif ! grep -qF "$file:1:" <<<"$out"; then
      echo "FAIL: the refusal of '$line' does not name $file: $out"
      failures=$((failures + 1))
    fi
  fi
done

# The program's own sources keep the rules.
if ! out="$(bash "$check" "$here" 2>&1)"; then
  echo "FAIL: the sources break the code rules: $out"
  failures=$((failures + 1))
fi

if [ $failures -ne 0 ]; then
  echo "$failures code rule case(s) failed"
  exit 1
fi
echo "code rule cases passed"
