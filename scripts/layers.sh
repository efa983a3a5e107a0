#!/usr/bin/env bash
# Checks the one-way house: a folder of src/ may include only its own floor
# and the floors below it. The floors, bottom to top, are written here once:
FLOORS=(platform core coupons groups conditions startlists singlerows output systemfile grading app)
# Fails, naming each file and include, when a file reaches a floor above its
# own, in either include form ("core/X.h" or <core/X.h>), or names a path
# with a ".." in it, which could climb to any floor unseen.
# Usage: scripts/layers.sh [source folder, default src]
set -euo pipefail
cd "$(dirname "$0")/.."
root="${1:-src}"
declare -A rank
for i in "${!FLOORS[@]}"; do rank[${FLOORS[$i]}]=$i; done
bad=0
checked=0
while IFS= read -r file; do
  rel="${file#"$root"/}"
  floor="${rel%%/*}"
  [ "$floor" = "$rel" ] && continue  # files at the top of src/ (main.cpp) sit above every floor
  if [ -z "${rank[$floor]+x}" ]; then
    echo "layers: $file lies in a folder that is not a floor: $floor" >&2
    bad=1
    continue
  fi
  checked=$((checked + 1))
  while IFS= read -r inc; do
    if [[ "/$inc/" == */../* ]]; then
      echo "layers: $file includes $inc, a path that climbs out with .." >&2
      bad=1
      continue
    fi
    target="${inc%%/*}"
    [ -z "${rank[$target]+x}" ] && continue
    if [ "${rank[$target]}" -gt "${rank[$floor]}" ]; then
      echo "layers: $file includes $inc, a floor above $floor" >&2
      bad=1
    fi
  done < <(sed -n -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' \
    -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file")
done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
if [ "$bad" -ne 0 ]; then
  echo "Layering check failed: the floors are ${FLOORS[*]} (bottom to top)." >&2
  exit 1
fi
echo "Layering check passed ($checked files; floors ${FLOORS[*]})."
