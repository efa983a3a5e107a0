#!/usr/bin/env bash
# Checks rules of the code that a compiler does not:
# - A window's flags are set in platform/windows/Form.cpp alone; the X
#   desktop (platform/windows/DesktopX11.cpp) alone changes a native
#   window's flags (the stay-on-top flag stepped down while boxes run).
#   Item flags (Qt::Item...) are no window's.
# - The keyboard is asked for a window (activateWindow, the native
#   window's requestActivate, QApplication::setActiveWindow, the desktop's
#   giveTheKeyboard) in platform/windows/WindowModel.cpp alone, where who
#   gets it is decided, and in the desktops that perform the request
#   (platform/windows/Desktop.h, DesktopX11.cpp, DesktopWayland.cpp).
# - A constant (constexpr, or const with its value) is named in PascalCase,
#   never kName, in src/, tests/, bench/ and fuzz/; a library's own kName
#   (benchmark::kMillisecond) is used as it stands.
# Fails naming each file and line that breaks one.
# Usage: scripts/code_rules.sh [project folder, default this repository]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
[ -d src ] || { echo "code rules: no src folder under $(pwd)" >&2; exit 1; }
bad=0
refuse() {  # message, then grep output lines
  local message="$1" hits="$2"
  [ -n "$hits" ] || return 0
  while IFS= read -r hit; do echo "code rules: $hit: $message" >&2; done <<<"$hits"
  bad=1
}
# The code without its line comments, a file's lines numbered.
code() { find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | LC_ALL=C sort -z |
  xargs -0 -r grep -nH '' | sed -E 's#^([^:]*:[0-9]+:)(([^"/]|"([^"\\]|\\.)*"|/[^/"])*)//.*$#\1\2#'; }

src_code="$(code src)"
refuse "a window's flags are set in platform/windows/Form.cpp alone" \
  "$(grep -E '\b(setWindowFlags?|overrideWindowFlags)[[:space:]]*\(' <<<"$src_code" |
    grep -vE '^src/platform/windows/Form\.cpp:' || true)"
refuse "a native window's flags are changed in platform/windows/DesktopX11.cpp alone" \
  "$(grep -E '\bsetFlags[[:space:]]*\(' <<<"$src_code" | grep -vE 'Qt::Item' |
    grep -vE '^src/platform/windows/DesktopX11\.cpp:' || true)"

refuse "the keyboard is asked for in platform/windows/WindowModel.cpp alone (and performed by the desktops)" \
  "$(grep -E '\b(activateWindow|requestActivate|setActiveWindow|giveTheKeyboard)[[:space:]]*\(' <<<"$src_code" |
    grep -vE '^src/platform/windows/(WindowModel|Desktop|DesktopX11|DesktopWayland)\.(cpp|h):' || true)"

folders=()
for d in src tests bench fuzz; do
  [ -d "$d" ] && folders+=("$d")
done
refuse "a constant is named in PascalCase, not kName" \
  "$(code "${folders[@]}" | grep -E '\b(constexpr|const)\b' |
    grep -E '(^|[^:[:alnum:]_])k[A-Z][A-Za-z0-9_]*[[:space:]]*(\[[^]]*\][[:space:]]*)*(=|\{)' || true)"

if [ "$bad" -ne 0 ]; then
  echo "Code rule check failed (the rules: scripts/code_rules.sh and the plan)." >&2
  exit 1
fi
echo "Code rule check passed."
