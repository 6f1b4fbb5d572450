#!/usr/bin/env bash
# error-box-signal.sh <program> <data.content> <case>: a start-up error is up
# in the program's message box when SIGTERM comes (a logout, a launcher
# giving up), on a start of its own SIGINT (Ctrl+C), on another SIGHUP (the
# terminal closed). Each ends the program promptly, whatever box is up, with
# the exit code of a refused start (-1). On a last start the program is
# killed outright (SIGKILL). Every time its box goes with it, no process of
# it is left, and the player's files are as they were; at the end a start
# on the same folder takes the lock and runs. <case> is the error:
#
#   second-copy      "Vorlix is already running for this user.", while the
#                    first copy runs: the first copy's log and files stay
#                    byte for byte, and it runs on and ends on SIGTERM with
#                    exit code 0, keeping its files.
#   missing-package  the content package is missing, which is found after
#                    the lock is taken: the lock is free once it ends.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
# Only the box of the run must be on the display: it takes one of its own.
own_x_session "$0" "$@"
game_arguments "$@"
scratch_folder
first=
at_exit() {
  [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
  local left
  for left in $(left_over); do kill -KILL "$left" 2>/dev/null; done
}
bound=180
# Milliseconds the program and its box may take to end after the signal. The
# program gives the last of the box's group a second to end; this leaves
# room over that on a loaded machine. A box that holds the program on holds
# it until its button is pressed, far past the bound.
promptly=10000
image=$(readlink -f "$program")

started() { grep -qF "QalView::Create : Created and initialized view: " "$log" 2>/dev/null; }
box_shown() { [ -n "$(window_titled 'Initialization Error')" ]; }
said() { grep -F "Initialization Error: " "$errors" 2>/dev/null | grep -qF "$words"; }
# The per-user folder but the log and the lock (an empty file a start makes),
# file by file with its bytes.
contents() { (cd "$folder" && find . -type f ! -name Vorlix.log ! -name Vorlix.lock | LC_ALL=C sort | xargs sha256sum); }
# Milliseconds since the signal went.
since() { echo $(( ($(date +%s%N) - sent) / 1000000 )); }
# The processes on this per-user folder but the first copy that run the
# program or zenity: those that show the box are one or the other. The
# programs of all processes are read in one look, which stays quick on a
# loaded machine, and only the environments of those that match.
zenity=$(readlink -f "$(command -v zenity)" 2>/dev/null)
left_over() {
  local exe proc
  for exe in $(find /proc/[0-9]* -maxdepth 1 -name exe \( -lname "$image" -o -lname "${zenity:-/}" \) 2>/dev/null); do
    proc=${exe%/exe}
    [ "${proc#/proc/}" = "$first" ] && continue
    tr '\0' '\n' < "$proc/environ" 2>/dev/null | grep -qxF "XDG_DATA_HOME=$user" && echo "${proc#/proc/}"
  done
}

mkdir -p "$work/run"
player_folder "$files"
cd "$work/run"
case "$case" in
second-copy)
  cp "$content" "$work/run/data.content"
  words="Vorlix is already running for this user."
  XDG_DATA_HOME="$user" "$program" 2> "$work/first-stderr" &
  first=$!
  pid=$first wait_for "the first copy's view line in the log" started
  ;;
missing-package)
  words="the content package '$work/run/data.content' is missing"
  ;;
*) echo "unknown case $case"; exit 1 ;;
esac
# What the folder holds before the refused starts, and what the log says.
cp "$log" "$work/log-before" 2>/dev/null || : > "$work/log-before"
contents > "$work/before"

for signal in TERM INT HUP KILL; do
  # A program started in the background from a script ignores SIGINT, as it
  # must: this one is started as from a terminal.
  XDG_DATA_HOME="$user" env --default-signal=INT "$program" 2> "$errors" &
  pid=$!
  wait_for "$signal: the error on standard error" said
  wait_for "$signal: the message box" box_shown
  sent=$(date +%s%N)
  kill "-$signal" "$pid"
  while kill -0 "$pid" 2>/dev/null; do
    [ "$(since)" -lt "$promptly" ] || fail "$signal: the program did not end within $promptly ms, its box up"
    sleep 0.02
  done
  took=$(since)
  wait "$pid"
  code=$?
  pid=
  if [ "$signal" != KILL ]; then
    [ "$code" -eq 255 ] || fail "$signal: the program ended with exit code $code, not -1"
  fi
  # The box goes with the last process that draws it, which goes with the
  # program.
  while box_shown || [ -n "$(left_over)" ]; do
    [ "$(since)" -lt "$promptly" ] || {
      box_shown && fail "$signal: the message box stayed up"
      fail "$signal: processes of the program are left: $(left_over)"
    }
    sleep 0.02
  done
  gone=$(since)
  no_sanitizer_report "$errors" "$signal"
  contents | cmp -s - "$work/before" || { contents | diff "$work/before" -; fail "$signal: the per-user files changed"; }
  case "$case" in
  second-copy)
    grep -qF "$words" "$log" && fail "$signal: the second copy wrote to the first copy's log"
    head -c "$(stat -c %s "$work/log-before")" "$log" | cmp -s - "$work/log-before" ||
      fail "$signal: the first copy's log was emptied or written over"
    kill -0 "$first" 2>/dev/null || fail "$signal: the first copy ended"
    ;;
  missing-package)
    grep -qF "$words" "$log" || fail "$signal: the log does not say \"$words\""
    flock -n "$folder/Vorlix.lock" true || fail "$signal: the lock is still held"
    ;;
  esac
  echo "ok: $case: SIG$signal ended the program with its box up in $took ms, and the box in $gone ms"
done

if [ "$case" = second-copy ]; then
  # The first copy ends as it always does on SIGTERM, keeping its files.
  pid=$first
  first=
  ends_on_sigterm "the first copy" "$work/first-stderr"
  grep -qF 'name="Tess"' "$files/model.xml" || fail "the profile was lost: $(cat "$files/model.xml")"
  grep -qF 'lastLevel="data/levels/level03.lvl"' "$files/highscore.score" ||
    fail "the saved game was lost: $(cat "$files/highscore.score")"
  echo "ok: the first copy ended and kept its files"
fi

# Nothing of the refused starts keeps a start out: it takes the lock and runs.
cp "$content" "$work/run/data.content"
# Its own view line is waited for, not one of an earlier copy.
mv "$log" "$work/log-refused"
XDG_DATA_HOME="$user" "$program" 2> "$errors" &
pid=$!
wait_for "the view line in the log of a start after the refused ones" started
ends_on_sigterm "the start after the refused ones" "$errors"
echo "ok: a start after the refused ones took the lock"
