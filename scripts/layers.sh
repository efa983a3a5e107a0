#!/usr/bin/env bash
# Checks the one-way house: a folder of src/ may include only its own floor
# and the floors below it. The floors, bottom to top, are written here once:
FLOORS=(platform core coupons groups conditions startlists singlerows output systemfile grading app)
# The platform floor holds one folder per part, themselves floors inside it,
# bottom to top: text (code page, numbers, paths, fonts and the texts), the
# saves and the readers, the system (memory, random draws, the shell, the
# clipboard), printing, the window base, HTTP. A platform file lies in one
# of them and includes only its own part and the parts below it.
PLATFORM_PARTS=(text saves system print windows http)
# Two rooms (a header and its source, X.h and X.cpp) never include each
# other: a room that needs another's parts and is needed by it is one room,
# or a third holds what both need. The pairs below still do, each to be
# split; the list only shrinks.
MUTUAL_KNOWN=(
  "app/Huvf app/HuvfMarkDisplay"
  "app/Huvf app/Marking"
  "app/Huvf app/MarkingClear"
  "app/Huvf app/Recount"
  "conditions/RowEngine conditions/RowEnginePreparation"
  "core/Aboutb core/Info"
  "core/Info core/InfoPrint"
  "core/Info core/InfoV5V4"
  "core/Info core/Suddafil"
  "output/Fyllakup output/Veljabanan"
  "singlerows/Procent singlerows/ReducU"
  "singlerows/Reducrader singlerows/Streckenreducerat"
  "singlerows/Reducrader singlerows/Streckforeduc"
  "startlists/Datavisa startlists/HN"
  "startlists/Datavisa startlists/TeletextUpdate"
)
# Fails, naming each file and include, when a file reaches a floor above its
# own, in either include form ("core/X.h" or <core/X.h>), or names a path
# with a ".." in it, which could climb to any floor unseen; and, naming
# both, when two rooms include each other outside the list above.
# Usage: scripts/layers.sh [source folder, default src]
set -euo pipefail
cd "$(dirname "$0")/.."
root="${1:-src}"
declare -A rank
for i in "${!FLOORS[@]}"; do rank[${FLOORS[$i]}]=$i; done
declare -A partRank
for i in "${!PLATFORM_PARTS[@]}"; do partRank[${PLATFORM_PARTS[$i]}]=$i; done
declare -A known
for pair in "${MUTUAL_KNOWN[@]}"; do known[$pair]=1; done
# Which room includes which: "from|to" -> the file that does.
declare -A reaches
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
  part=""
  if [ "$floor" = platform ]; then
    inner="${rel#platform/}"
    part="${inner%%/*}"
    if [ "$part" = "$inner" ] || [ -z "${partRank[$part]+x}" ]; then
      echo "layers: $file lies in platform/ outside its parts (${PLATFORM_PARTS[*]})" >&2
      bad=1
      continue
    fi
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
    if [ -f "$root/$inc" ] && [ "${inc%.*}" != "${rel%.*}" ]; then
      reaches["${rel%.*}|${inc%.*}"]="$file"
    fi
    if [ "${rank[$target]}" -gt "${rank[$floor]}" ]; then
      echo "layers: $file includes $inc, a floor above $floor" >&2
      bad=1
    elif [ "$target" = platform ]; then
      into="${inc#platform/}"
      into="${into%%/*}"
      if [ -z "${partRank[$into]+x}" ]; then
        echo "layers: $file includes $inc, outside the platform's parts" >&2
        bad=1
      elif [ -n "$part" ] && [ "${partRank[$into]}" -gt "${partRank[$part]}" ]; then
        echo "layers: $file includes $inc, a part above platform/$part" >&2
        bad=1
      fi
    fi
  done < <(sed -n -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' \
    -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file")
done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
for edge in "${!reaches[@]}"; do
  from="${edge%%|*}"
  to="${edge#*|}"
  [[ "$from" < "$to" ]] || continue
  [ -n "${reaches[$to|$from]+x}" ] || continue
  [ -n "${known[$from $to]+x}" ] && continue
  echo "layers: ${reaches[$edge]} includes $to.h and ${reaches[$to|$from]} includes $from.h: two rooms that include each other" >&2
  bad=1
done
if [ "$bad" -ne 0 ]; then
  echo "Layering check failed: the floors are ${FLOORS[*]} (bottom to top); the platform's parts ${PLATFORM_PARTS[*]}." >&2
  exit 1
fi
echo "Layering check passed ($checked files; floors ${FLOORS[*]})."
