#!/usr/bin/env bash
# The run command starts the program in the folder it was run from, with the
# arguments it was given: run from folders outside the checkout (one with a
# blank in its name) and from inside it, by an absolute and by a relative
# path. A stand-in program (SITREL_RUN_PROGRAM, which also skips the set-up
# and the build) writes down where it was started and with what.
set -uo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

standIn="$work/stand-in"
cat >"$standIn" <<'EOF'
#!/usr/bin/env bash
{
  pwd
  printf '%s\n' "$@"
} >"$RUN_TEST_REPORT"
EOF
chmod +x "$standIn"

failures=0
n=0
# Runs the command from folder and compares the report with what is expected.
check() {
  local folder="$1" script="$2"
  n=$((n + 1))
  local report="$work/report$n"
  local out
  out="$(cd "$folder" && RUN_TEST_REPORT="$report" SITREL_RUN_PROGRAM="$standIn" bash "$script" eins "zwei drei" 2>&1)"
  local rc=$?
  local expected
  expected="$(cd "$folder" && pwd)"$'\n'"eins"$'\n'"zwei drei"
  if [ $rc -ne 0 ]; then
    echo "FAIL: run.sh from $folder ended with $rc: $out"
    failures=$((failures + 1))
  elif [ "$(cat "$report" 2>/dev/null)" != "$expected" ]; then
    echo "FAIL: run.sh from $folder started the program as"
    cat "$report" 2>/dev/null || echo "(not at all)"
    echo "instead of"
    echo "$expected"
    failures=$((failures + 1))
  fi
}

mkdir -p "$work/Mina system" "$work/plain"
check "$work/Mina system" "$here/scripts/run.sh"
check "$work/plain" "$here/scripts/run.sh"
# A relative path to the script.
check "$here/scripts" "./run.sh"
check "$here/docs" "../scripts/run.sh"

if [ $failures -ne 0 ]; then
  echo "$failures run-command case(s) failed"
  exit 1
fi
echo "run-command cases passed"
