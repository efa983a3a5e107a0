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
# A room is a header and its source (X.h and X.cpp). No room reaches itself
# again through the includes, by two rooms or by any number: a room that
# needs another's parts and is needed by it is one room, or a third holds
# what both need. The loops below still stand, each to be broken, written
# as the rooms in include order ("a b c": a includes b, b includes c, c
# includes a; a pair includes each other). An include that lies on a loop
# and is none of theirs is refused, and so is a loop of the list that no
# longer stands where all its rooms do: the list only shrinks, and a loop
# put on it has a line in docs/architecture.md ("Floors") saying why.
LOOPS_KNOWN=(
  "app/Huvf app/HuvfMarkDisplay"
  "app/Huvf app/Marking"
  "app/Huvf app/MarkingClear"
  "app/Huvf app/Recount"
  "app/Marking app/MarkingClear app/Huvf"
  "app/Marking app/Recount app/Huvf"
  "app/MarkingClear app/Recount app/Huvf"
  "conditions/RowEngine conditions/RowEnginePreparation"
  "core/Aboutb core/Info"
  "core/Info core/InfoPrint"
  "core/Info core/InfoV5V4"
  "core/Info core/Suddafil"
  "output/Fyllakup output/Veljabanan"
  "singlerows/Procent singlerows/ReducU"
  "singlerows/Reducrader singlerows/Streckenreducerat"
  "singlerows/Reducrader singlerows/Streckforeduc"
  "singlerows/Streckenreducerat singlerows/Streckforeduc singlerows/Reducrader"
  "startlists/Datavisa startlists/HN"
  "startlists/Datavisa startlists/TeletextUpdate"
)
# Fails, naming each file and include, when a file reaches a floor above its
# own, in either include form ("core/X.h" or <core/X.h>), or names a path
# with a ".." in it, which could climb to any floor unseen; and, naming
# each file and include of it, when rooms include one another round a loop
# outside the list above.
# Usage: scripts/layers.sh [source folder, default src]
set -euo pipefail
cd "$(dirname "$0")/.."
root="${1:-src}"
declare -A rank
for i in "${!FLOORS[@]}"; do rank[${FLOORS[$i]}]=$i; done
declare -A partRank
for i in "${!PLATFORM_PARTS[@]}"; do partRank[${PLATFORM_PARTS[$i]}]=$i; done
# Which room includes which: "from|to" -> the file that does and its include.
declare -A reaches
# Every room of the tree.
declare -A rooms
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
  rooms["${rel%.*}"]=1
  while IFS= read -r inc; do
    if [[ "/$inc/" == */../* ]]; then
      echo "layers: $file includes $inc, a path that climbs out with .." >&2
      bad=1
      continue
    fi
    target="${inc%%/*}"
    [ -z "${rank[$target]+x}" ] && continue
    if [ -f "$root/$inc" ] && [ "${inc%.*}" != "${rel%.*}" ]; then
      reaches["${rel%.*}|${inc%.*}"]="$file|$inc"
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
# The loops: the rooms that reach one another (Tarjan's strongly connected
# parts), and every include between two rooms of one such part that no
# known loop holds, shown with the shortest way back round; then the known
# loops that no longer stand.
loops="$(
  for r in "${!rooms[@]}"; do echo "R $r"; done
  for edge in "${!reaches[@]}"; do echo "E ${edge%%|*} ${edge#*|} ${reaches[$edge]%%|*} ${reaches[$edge]#*|}"; done
  for loop in "${LOOPS_KNOWN[@]}"; do echo "K $loop"; done
)"
if ! awk '
function strong(v,    n, i, out, w) {
  order[v] = ++counter; low[v] = counter
  stack[++depth] = v; onStack[v] = 1
  n = split(next_[v], out, " ")
  for (i = 1; i <= n; i++) {
    w = out[i]
    if (!(w in order)) {
      strong(w)
      if (low[w] < low[v]) low[v] = low[w]
    } else if (onStack[w] && order[w] < low[v]) {
      low[v] = order[w]
    }
  }
  if (low[v] == order[v]) {
    ++parts
    do {
      w = stack[depth--]; onStack[w] = 0; part[w] = parts; size[parts]++
    } while (w != v)
  }
}
# The way from `from` to `to` inside their part, fewest includes first:
# the rooms after `from`, space-separated, ending with `to`.
function wayBack(from, to,    head, tail, queue, came, v, n, i, out, w, way) {
  head = 1; tail = 1; queue[1] = from; came[from] = ""
  while (head <= tail) {
    v = queue[head++]
    if (v == to) break
    n = split(next_[v], out, " ")
    for (i = 1; i <= n; i++) {
      w = out[i]
      if (part[w] != part[from] || (w in came)) continue
      came[w] = v; queue[++tail] = w
    }
  }
  way = to
  for (v = came[to]; v != from; v = came[v]) way = v " " way
  return way
}
$1 == "R" { room[$2] = 1 }
$1 == "E" {
  next_[$2] = next_[$2] " " $3; edge[$2, $3] = $4 " includes " $5; edges[++edgeCount] = $2 " " $3
}
$1 == "K" {
  loops[++loopCount] = $0
  for (i = 2; i <= NF; i++) known[$i, (i < NF ? $(i + 1) : $2)] = 1
}
END {
  for (v in room) if (!(v in order)) strong(v)
  # Sorted, so that a refusal reads the same on every run.
  for (i = 2; i <= edgeCount; i++)
    for (j = i; j > 1 && edges[j - 1] > edges[j]; j--) { t = edges[j]; edges[j] = edges[j - 1]; edges[j - 1] = t }
  for (e = 1; e <= edgeCount; e++) {
    split(edges[e], ends, " "); u = ends[1]; v = ends[2]
    if (part[u] != part[v] || known[u, v] || shown[u, v]) continue
    n = split(u " " v " " wayBack(v, u), way, " ")
    text = ""
    for (i = 1; i < n; i++) {
      text = text (i > 1 ? ", " : "") edge[way[i], way[i + 1]]; shown[way[i], way[i + 1]] = 1
    }
    print "layers: a loop of includes: " text " (" n - 1 " rooms that reach one another)" > "/dev/stderr"
    bad = 1
  }
  for (l = 1; l <= loopCount; l++) {
    n = split(loops[l], member, " ")
    whole = 1; stands = 1
    for (i = 2; i <= n; i++) {
      if (!(member[i] in room)) whole = 0
      if (!((member[i], (i < n ? member[i + 1] : member[2])) in edge)) stands = 0
    }
    if (whole && !stands) {
      print "layers: the known loop \"" substr(loops[l], 3) "\" no longer stands: take it out of LOOPS_KNOWN" > "/dev/stderr"
      bad = 1
    }
  }
  exit bad
}' <<<"$loops"; then
  bad=1
fi
if [ "$bad" -ne 0 ]; then
  echo "Layering check failed: the floors are ${FLOORS[*]} (bottom to top); the platform's parts ${PLATFORM_PARTS[*]}." >&2
  exit 1
fi
echo "Layering check passed ($checked files; floors ${FLOORS[*]})."
