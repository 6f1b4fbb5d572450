#!/usr/bin/env bash
# lock-and-log.sh <program> <data.content> <case>: the game started over a
# per-user folder where the start lock Vorlix.lock or the log Vorlix.log is
# no plain file of its own. <case> is "<lock|log>-<kind>":
#
#   pipe      a named pipe: the start never waits on it
#   folder    a folder, holding a file of the player's
#   hardlink  a second name of the player's file elsewhere
#   mode000   a file of mode 000 (run without the rights that let root in)
#
# Each is kept as "<name>.bad", as it was, the log says so, a plain file with
# one name takes its place, and the game starts, holds the lock (a second
# copy is refused) and ends on SIGTERM with exit code 0.
#
#   lock-unmovable  a folder in the lock's place in a per-user folder that
#             cannot be written: the start is refused, saying why, with exit
#             code -1, and the folder stays.
#   sigterm   SIGTERM as soon as the game takes it, in the middle of its
#             start: it ends with exit code 0.
#   no-display  started without a display: it says so on standard error,
#             ends with a non-zero exit code and leaves the lock free.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
own_x_session "$0" "$@"
game_arguments "$@"
scratch_folder
second=
at_exit() { [ -n "$second" ] && kill -KILL "$second" 2>/dev/null; }
bound=180

started() { grep -qF "QalView::Create : Created and initialized view: " "$log" 2>/dev/null; }
launch() {
  cd "$work/run"
  XDG_DATA_HOME="$user" "${as_player[@]}" "$program" 2> "$errors" &
  pid=$!
}
terminated() { ends_on_sigterm "$case" "$errors"; }
plain_own_file() { [ -f "$1" ] && [ ! -L "$1" ] && [ "$(stat -c %h "$1")" -eq 1 ]; }

fresh_folders "$work" "$content"
player_folder "$folder/data"
target=
case "$case" in
lock-*) target="$folder/Vorlix.lock" ;;
log-*) target="$folder/Vorlix.log" ;;
esac
notes="$work/elsewhere/notes.txt"
mkdir -p "$work/elsewhere"
printf "the player's notes\n" > "$notes"

case "$case" in
*-pipe) mkfifo "$target"; what="a named pipe" ;;
*-folder) mkdir -p "$target"; cp "$notes" "$target/notes.txt"; what="a folder" ;;
*-hardlink) ln "$notes" "$target"; what="a second name of another file" ;;
*-mode000) printf 'an old line\n' > "$target"; chmod 000 "$target"; what="a file that could not be opened" ;;
lock-unmovable)
  mkdir -p "$folder/Vorlix.lock"
  chmod a-w "$folder"
  # No display is needed for the refusal: its words go to standard error.
  cd "$work/run"
  XDG_DATA_HOME="$user" env -u DISPLAY "${as_player[@]}" "$program" 2> "$errors" &
  pid=$!
  wait_end "the refused start did not end"
  pid=
  [ "$code" -eq 255 ] || fail "the refused start ended with exit code $code, not -1"
  grep -qF "Initialization Error: Vorlix cannot lock '$folder/Vorlix.lock' (Permission denied)" "$errors" ||
    fail "standard error does not say the lock cannot be taken"
  [ -d "$folder/Vorlix.lock" ] || fail "the folder in the lock's place is gone"
  [ -e "$log" ] && fail "the refused start wrote a log"
  no_sanitizer_report "$errors" "$case"
  echo "ok: $case"
  exit 0
  ;;
no-display)
  cd "$work/run"
  XDG_DATA_HOME="$user" env -u DISPLAY -u WAYLAND_DISPLAY "$program" 2> "$errors" &
  pid=$!
  wait_end "the start without a display did not end"
  pid=
  [ "$code" -ne 0 ] || fail "the start without a display ended with exit code 0"
  grep -qiF "no display" "$errors" || fail "standard error does not say there is no display"
  flock -n "$folder/Vorlix.lock" true || fail "the lock is not free"
  no_sanitizer_report "$errors" "$case"
  echo "ok: $case"
  exit 0
  ;;
sigterm)
  launch
  terminated
  started && echo "(the view was up before SIGTERM came)"
  echo "ok: $case"
  exit 0
  ;;
*) echo "unknown case $case"; exit 1 ;;
esac

launch
wait_for "the view line in the log" started
logged "'$target' was $what; it was kept as '$target.bad' and a plain file of its own took its place" ||
  fail "no log line says what stood in the place of $target"
plain_own_file "$target" || fail "$target is no plain file with one name"
kept="$target.bad"
case "$case" in
*-pipe) [ -p "$kept" ] || fail "the pipe was not kept as $kept" ;;
*-folder) cmp -s "$notes" "$kept/notes.txt" || fail "the folder was not kept whole as $kept" ;;
*-hardlink)
  [ "$(stat -c %i "$kept")" = "$(stat -c %i "$notes")" ] || fail "the second name was not kept as $kept"
  [ "$(cat "$notes")" = "the player's notes" ] || fail "the player's file was written through: $(cat "$notes")"
  ;;
*-mode000) [ "$(stat -c %a "$kept")" = 0 ] && [ "$(stat -c %s "$kept")" -eq 12 ] || fail "the file was not kept as $kept" ;;
esac
# The lock is held: a second copy is refused, leaving the log as it is.
before=$(stat -c %s "$log")
XDG_DATA_HOME="$user" env -u DISPLAY "${as_player[@]}" "$program" 2> "$work/second-stderr" &
second=$!
pid=$second wait_end "the second copy did not end"
second=
[ "$code" -eq 255 ] || { cat "$work/second-stderr"; fail "a second copy started beside the first (exit code $code)"; }
grep -qF "Vorlix is already running for this user." "$work/second-stderr" ||
  { cat "$work/second-stderr"; fail "the second copy did not say the first runs"; }
[ "$(stat -c %s "$log")" -ge "$before" ] || fail "the second copy emptied the log"
terminated
started || fail "the log lost its start"
echo "ok: $case"
