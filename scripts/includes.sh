#!/usr/bin/env bash
# Keeps one order of the #include lines at the top of every C++ file, in
# groups, one blank line between two groups and none inside one:
#   1. the file's own header (X.cpp includes "floor/X.h" or "X.h" first);
#   2. the project's headers, floor by floor from the bottom up in the order
#      of scripts/layers.sh (platform first, app last), then the tests'
#      support ("support/..."), then the headers beside the file ("X.h");
#   3. Qt (<Q...>);
#   4. the other libraries: GoogleTest, Google Benchmark, libcurl, OpenSSL;
#   5. the standard library and the system's headers (<vector>, <unistd.h>);
#   6. includes under #if ... #endif, each section as it stands.
# Inside a group (and inside a floor) by path, in byte order. A comment line
# right above an include moves with it. Every include stands in the one block
# at the top: one below code is refused, since moving it could change what
# the code between means.
# Usage: scripts/includes.sh [--fix] [folder ...]   (default: src tests bench fuzz)
# Without --fix it fails, naming each file out of order and showing the order
# it should have; with --fix it puts the files right (scripts/format.sh runs it).
set -euo pipefail
cd "$(dirname "$0")/.."
# Outside libraries besides Qt, by the first folder of their headers.
LIBRARIES="gtest gmock benchmark curl openssl"
fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
  shift
fi
roots=("$@")
[ ${#roots[@]} -eq 0 ] && roots=(src tests bench fuzz)
# The floors are written once, in the layering check.
floors="$(sed -n 's/^FLOORS=(\(.*\))$/\1/p' scripts/layers.sh)"
if [ -z "$floors" ]; then
  echo "includes: scripts/layers.sh names no FLOORS" >&2
  exit 1
fi

# One pass over the files of a folder. For each file whose include block is
# out of order it writes the file in order to $out/N and prints "N<TAB>file";
# what it cannot order it names on stderr, and then exits 2 at the end.
program='
function isInclude(l) { return l ~ /^[ \t]*#[ \t]*include[ \t]*[<"]/ }
function isBlank(l) { return l ~ /^[ \t]*$/ }
function isComment(l) { return l ~ /^[ \t]*\/\// }
function refuse(i, why) {
  printf "includes: %s:%d: %s\n", name, i, why > "/dev/stderr"
  failed = 1
}
# Sets G (group), R (rank inside the group) and P (the path) of an include.
function classify(l,   p, q, top, slash) {
  p = l
  sub(/^[ \t]*#[ \t]*include[ \t]*/, "", p)
  q = substr(p, 1, 1)
  p = substr(p, 2)
  if (q == "\"") sub(/".*/, "", p); else sub(/>.*/, "", p)
  P = p
  slash = index(p, "/")
  top = slash ? substr(p, 1, slash - 1) : ""
  G = 4; R = 0
  if (isCpp && q == "\"" && !ownSeen && (p == own1 || p == own2)) { G = 0; ownSeen = 1 }
  else if (top in rank) { G = 1; R = rank[top] }
  else if (q == "\"") { G = 1; R = (top == "support") ? nFloors : nFloors + 1 }
  else if (p ~ /^Q/) G = 2
  else if (top in library) G = 3
}
function add(g, k, text) {
  m++
  group[m] = g
  key[m] = k
  body[m] = text
}
# Orders the include block of the file held in L[1..n]; returns 0 when it
# cannot, else fills O[1..o] with the file in order.
function order(   s, i, j, k, a, z, l, c, last, pending, apart, depth, section, includes, whole, g, kk, b) {
  o = 0; m = 0; ownSeen = 0
  for (s = 1; s <= n && !isInclude(L[s]); s++) {}
  if (s > n) {
    for (i = 1; i <= n; i++) O[++o] = L[i]
    return 1
  }
  last = s - 1; pending = ""; apart = 0
  for (i = s; i <= n; ) {
    l = L[i]
    if (isInclude(l)) {
      if (apart) { refuse(i, "a comment in the include block stands apart from every include (a blank line below it)"); return 0 }
      classify(l)
      add(G, sprintf("%d %03d %s %06d", G, R, P, i), pending l)
      pending = ""; last = i; i++
      continue
    }
    if (isBlank(l)) { if (pending != "") apart = 1; i++; continue }
    if (isComment(l)) { pending = pending l "\n"; i++; continue }
    if (l ~ /^[ \t]*#[ \t]*if/) {
      # A conditional section holding only includes stays whole; any other
      # ends the block.
      depth = 0; section = ""; includes = 0; whole = 0
      for (j = i; j <= n; j++) {
        c = L[j]
        if (c ~ /^[ \t]*#[ \t]*if/) depth++
        else if (c ~ /^[ \t]*#[ \t]*endif/) depth--
        else if (isInclude(c)) includes++
        else if (!(isBlank(c) || isComment(c) || c ~ /^[ \t]*#[ \t]*(else|elif)/)) break
        section = section c (depth ? "\n" : "")
        if (depth == 0) { whole = 1; break }
      }
      if (!whole || includes == 0) break
      if (apart) { refuse(i, "a comment in the include block stands apart from every include (a blank line below it)"); return 0 }
      add(6, sprintf("6 000 %06d", i), pending section)
      pending = ""; last = j; i = j + 1
      continue
    }
    break
  }
  for (k = last + 1; k <= n; k++)
    if (isInclude(L[k])) { refuse(k, "an include below code; put it in the block at the top"); return 0 }
  for (a = 2; a <= m; a++) {
    g = group[a]; kk = key[a]; b = body[a]
    for (z = a - 1; z >= 1 && key[z] > kk; z--) {
      group[z + 1] = group[z]; key[z + 1] = key[z]; body[z + 1] = body[z]
    }
    group[z + 1] = g; key[z + 1] = kk; body[z + 1] = b
  }
  for (i = 1; i < s; i++) O[++o] = L[i]
  for (a = 1; a <= m; a++) {
    if (a > 1 && group[a] != group[a - 1]) O[++o] = ""
    O[++o] = body[a]
  }
  for (i = last + 1; i <= n; i++) O[++o] = L[i]
  return 1
}
function finish(   i, same, joined, base, rel, target) {
  if (name == "") return
  checked++
  rel = substr(name, length(root) + 2)
  base = name
  sub(/.*\//, "", base)
  isCpp = name ~ /\.cpp$/
  own1 = rel; sub(/\.[^.\/]*$/, ".h", own1)
  own2 = base; sub(/\.[^.\/]*$/, ".h", own2)
  if (!order()) return
  # A body may hold several lines (a comment above its include): compare the
  # whole text.
  joined = ""
  for (i = 1; i <= o; i++) joined = joined O[i] "\n"
  same = joined == text
  if (same) return
  differ++
  target = out "/" differ
  printf "%s", joined > target
  close(target)
  printf "%d\t%s\n", differ, name
}
BEGIN {
  nFloors = split(floors, f, " ")
  for (i = 1; i <= nFloors; i++) rank[f[i]] = i
  split(libraries, lb, " ")
  for (i in lb) library[lb[i]] = 1
}
FNR == 1 { finish(); name = FILENAME; n = 0; text = "" }
{ L[++n] = $0; text = text $0 "\n" }
END {
  finish()
  printf "%d\tchecked\n", checked
  if (failed) exit 2
}
'

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bad=0
checked=0
changed=0
for root in "${roots[@]}"; do
  root="${root%/}"
  mapfile -t files < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort)
  [ ${#files[@]} -eq 0 ] && continue
  out="$work/$(basename "$root")"
  mkdir -p "$out"
  rc=0
  LC_ALL=C awk -v floors="$floors" -v libraries="$LIBRARIES" -v root="$root" -v out="$out" \
    "$program" "${files[@]}" >"$work/list" || rc=$?
  [ $rc -ne 0 ] && bad=1
  while IFS=$'\t' read -r number file; do
    if [ "$file" = checked ]; then
      checked=$((checked + number))
    elif [ "$fix" -eq 1 ]; then
      cat "$out/$number" >"$file"
      changed=$((changed + 1))
    else
      echo "includes: $file has its includes out of order; put in order it reads:" >&2
      diff -u "$file" "$out/$number" | tail -n +3 | head -n 40 >&2 || true
      bad=1
    fi
  done <"$work/list"
done
if [ "$bad" -ne 0 ]; then
  echo "Include order check failed: own header; the project floor by floor ($floors), support, beside;" \
    "Qt; other libraries; the standard library; #if sections. scripts/format.sh puts them right." >&2
  exit 1
fi
if [ "$fix" -eq 1 ]; then
  echo "Include order: $changed of $checked files put in order."
else
  echo "Include order check passed ($checked files)."
fi
