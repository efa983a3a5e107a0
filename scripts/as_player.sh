#!/usr/bin/env bash
# Runs the save tests as a player: CTest's entries asplayer.<suite>.<test>
# (CMakeLists.txt) start their test program through this script.
#
# Under root (CI runs the test command as root) the saves' rules that hang on
# who the player is (the player's own link against root's, a folder of the
# player's alone, a copy of the player's) are tried by a user of its own:
#   setup   makes the user sitrel-player, and the second user sitrel-other
#           that the tests give other users' links, folders and files to,
#           where none exists (no password, no login shell, a home of its
#           own), and copies the test programs into a folder of root's that
#           anyone may read, since the build may lie where others cannot
#           enter (a clone under /root); the folder's name goes into the
#           record file;
#           Both are tried once as the player; where the copies cannot be
#           started or the giver (below) does not take, it says so and the
#           tests, or their rows that need a second user, are skipped;
#   run     runs one test there as sitrel-player (setpriv), in its home,
#           with a clean environment and the second user named in
#           SITREL_TEST_OTHER_USER; the process holds no capability, and
#           gives a file to the second user (or to root) through the program
#           SITREL_TEST_GIVER names: a copy of chown that only the player's
#           group may start and that gains the right to give a file away
#           (CAP_CHOWN, file capabilities "cap_chown+ie") only in a process
#           started with that right inheritable, as run starts the test
#           (tests/support/SecondUser.h);
#   cleanup removes the folder of copies.
# As a normal user the tests run as that user, who is a player: run starts
# the program as it is, and setup and cleanup do nothing. The listing of a
# program's tests runs as it is, by whoever runs CTest.
#
# Usage: scripts/as_player.sh setup <record> <test program>...
#        scripts/as_player.sh run <record> <test program> [arguments]
#        scripts/as_player.sh cleanup <record>
set -euo pipefail

player=sitrel-player
other=sitrel-other
# The exit code CTest counts as a skip (SKIP_RETURN_CODE of the entries).
skipped=77

# A user for the tests, made where none of the name exists.
make_user() {
  getent passwd "$1" >/dev/null && return 0
  useradd --system --user-group --create-home --home-dir "/home/$1" --shell /usr/sbin/nologin \
    --comment "Sitrel, the save tests as $2" "$1"
}

# The folder of copies named in the record, where it is root's own and
# closed to others (the record lies in the build folder).
copies_of() {
  local dir
  [ -f "$1" ] || return 1
  dir="$(cat "$1")"
  [[ "$dir" == /tmp/sitrel-asplayer.* ]] || return 1
  [ -d "$dir" ] && [ ! -L "$dir" ] || return 1
  [ "$(stat -c '%u %a' "$dir")" = "0 755" ] || return 1
  printf '%s\n' "$dir"
}

cmd="${1:-}"
record="${2:-}"
[ -n "$record" ] || {
  echo "as_player.sh: usage: as_player.sh setup|run|cleanup <record> ..." >&2
  exit 2
}
shift 2

case "$cmd" in
setup)
  if [ "$(id -u)" -ne 0 ]; then
    echo "Not root: the save tests run as $(id -un), a player."
    exit 0
  fi
  if old="$(copies_of "$record")"; then rm -rf -- "$old"; fi
  rm -f -- "$record"
  if ! command -v useradd >/dev/null || ! command -v setpriv >/dev/null; then
    echo "No useradd or setpriv here: the save tests are not run as a player (passwd, util-linux)."
    exit 0
  fi
  if ! make_user "$player" "a player" || ! make_user "$other" "another user"; then
    echo "The users $player and $other could not be made: the save tests are not run as a player."
    exit 0
  fi
  dir="$(mktemp -d /tmp/sitrel-asplayer.XXXXXX)"
  chmod 0755 "$dir"
  for program in "$@"; do
    install -m 0755 -- "$program" "$dir/"
  done
  home="$(getent passwd "$player" | cut -d: -f6)"
  others="$(getent passwd "$other" | cut -d: -f3,4)"
  as_player=(setpriv --reuid="$player" --regid="$player" --init-groups)
  # The player starts the copies there (not where /tmp forbids it).
  if ! (cd "$home" && "${as_player[@]}" -- env -i HOME="$home" QT_QPA_PLATFORM=offscreen \
    "$dir/$(basename -- "$1")" --gtest_list_tests >/dev/null 2>&1); then
    echo "The user $player cannot start the test programs in $dir: the save tests are not run as a player."
    rm -rf -- "$dir"
    exit 0
  fi
  # The giver, tried once on a file of the player's: where file
  # capabilities cannot be set or do not take (no_new_privs, a file system
  # mounted nosuid), the rows that need a second user are skipped.
  if command -v setcap >/dev/null && install -m 0750 -g "$player" -- "$(command -v chown)" "$dir/give-away" &&
    setcap cap_chown+ie "$dir/give-away"; then
    trial="$(mktemp "$dir/trial.XXXXXX")"
    chown "$player:" "$trial"
    "${as_player[@]}" --inh-caps=+chown -- "$dir/give-away" -h "$others" -- "$trial" >/dev/null 2>&1 || true
    if [ "$(stat -c %u:%g "$trial")" != "$others" ]; then
      echo "A file capability does not take here: the rows that need a second user are skipped."
      rm -f -- "$dir/give-away"
    fi
    rm -f -- "$trial"
  else
    echo "No file capability can be set here (setcap, libcap2-bin): the rows that need a second user are skipped."
    rm -f -- "$dir/give-away"
  fi
  # The sanitizer run's list of leaks to pass over lies in the checkout.
  if [[ "${LSAN_OPTIONS:-}" =~ (^|:)suppressions=([^:]*) ]] && [ -f "${BASH_REMATCH[2]}" ]; then
    install -m 0644 -- "${BASH_REMATCH[2]}" "$dir/lsan.supp"
  fi
  printf '%s\n' "$dir" >"$record"
  echo "The save tests run as $player, beside $other, from $dir."
  ;;
cleanup)
  if [ "$(id -u)" -eq 0 ] && old="$(copies_of "$record")"; then rm -rf -- "$old"; fi
  rm -f -- "$record"
  ;;
run)
  program="$1"
  shift
  if [ "$(id -u)" -ne 0 ] || [[ " $* " == *" --gtest_list_tests "* ]]; then
    exec "$program" "$@"
  fi
  if ! dir="$(copies_of "$record")"; then
    echo "The test command could not run this test as a player: no user of its own was made (see asplayer.setup)."
    exit $skipped
  fi
  home="$(getent passwd "$player" | cut -d: -f6)"
  others="$(getent passwd "$other" | cut -d: -f3,4)"
  [ -d "$home" ] && [ -n "$others" ] || {
    echo "The users $player and $other are not both there."
    exit $skipped
  }
  # What the test needs of the environment, and nothing of root's.
  environment=(HOME="$home" USER="$player" LOGNAME="$player" SHELL=/usr/sbin/nologin
    PATH=/usr/local/bin:/usr/bin:/bin SITREL_TEST_OTHER_USER="$others")
  inheritable=()
  if [ -x "$dir/give-away" ]; then
    environment+=(SITREL_TEST_GIVER="$dir/give-away")
    inheritable=(--inh-caps=+chown)
  fi
  while IFS= read -r name; do
    case "$name" in
    QT_QPA_PLATFORM | LANG | LANGUAGE | LC_* | TZ | ASAN_OPTIONS | UBSAN_OPTIONS)
      environment+=("$name=${!name}")
      ;;
    esac
  done < <(compgen -e)
  if [ -n "${LSAN_OPTIONS:-}" ]; then
    lsan="$LSAN_OPTIONS"
    if [ -f "$dir/lsan.supp" ]; then
      lsan="$(sed -E "s#(^|:)suppressions=[^:]*#\1suppressions=$dir/lsan.supp#" <<<"$lsan")"
    fi
    environment+=(LSAN_OPTIONS="$lsan")
  fi
  cd "$home"
  exec setpriv --reuid="$player" --regid="$player" --init-groups "${inheritable[@]}" \
    -- env -i "${environment[@]}" "$dir/$(basename -- "$program")" "$@"
  ;;
*)
  echo "as_player.sh: unknown step $cmd (setup, run, cleanup)" >&2
  exit 2
  ;;
esac
