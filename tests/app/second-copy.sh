#!/usr/bin/env bash
# second-copy.sh <program> <data.content>: two copies of the game on one
# per-user folder that holds a player's profile and saved game.
#
# While the first copy runs, the second refuses to start: it says "Vorlix is
# already running for this user." on standard error and in its message box,
# and ends with exit code -1 without touching the folder: the first copy's
# log goes on from where it was, and every per-user file stays byte for byte
# as it was. The first copy then ends as it always does, keeping its files.
# A copy that is killed (no shutdown of its own) keeps no later start out.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
# The message box is answered with a key, which goes to the focused window:
# this run takes a display of its own.
own_x_session "$0" "$@"
game_arguments "$@"
scratch_folder
first=
second=
at_exit() { for p in $first $second; do kill -KILL "$p" 2>/dev/null; done; }
# Seconds each wait may take at most: generous, for a loaded machine.
bound=180
message="Vorlix is already running for this user."

started() { grep -qF "QalView::Create : Created and initialized view: " "$log" 2>/dev/null; }
box_shown() { box=$(window_titled 'Initialization Error'); [ -n "$box" ]; }
# The per-user folder but the log, file by file with its bytes.
contents() { (cd "$folder" && find . -type f ! -name Vorlix.log | LC_ALL=C sort | xargs sha256sum); }

mkdir -p "$work/run"
cp "$content" "$work/run/data.content"
player_folder "$files"
cd "$work/run"

XDG_DATA_HOME="$user" "$program" 2> "$work/first-stderr" &
first=$!
pid=$first wait_for "the first copy's view line in the log" started
# What the first copy has written so far, and the files as it left them.
cp "$log" "$work/log-before"
contents > "$work/before"

XDG_DATA_HOME="$user" "$program" 2> "$work/stderr" &
second=$!
said() { grep -qF "Initialization Error: $message" "$work/stderr"; }
pid=$second wait_for "the second copy's word on standard error" said
# The box waits for its button; Return presses it.
pid=$second wait_for "the second copy's message box" box_shown
if [ -n "${VORLIX_SHOTS:-}" ]; then
  mkdir -p "$VORLIX_SHOTS"
  python3 "$here/xprobe.py" "$box" save "$VORLIX_SHOTS/second-copy.png" || true
fi
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key --window "$box" Return
pid=$second wait_end "the second copy did not end"
second=
[ "$code" -eq 255 ] || fail "the second copy ended with exit code $code, not -1"
grep -qF "$message" "$log" && fail "the second copy wrote to the first copy's log"
head -c "$(stat -c %s "$work/log-before")" "$log" | cmp -s - "$work/log-before" ||
  fail "the first copy's log was emptied or written over"
contents | cmp -s - "$work/before" || { contents | diff "$work/before" -; fail "the second copy changed the per-user files"; }
[ -e "$folder/Vorlix.lock" ] || fail "no Vorlix.lock in the per-user folder"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
echo "ok: the second copy refused to start and touched nothing"

# The first copy runs on and ends as it always does, keeping the player's
# files; its log still holds its start.
pid=$first wait_for "the first copy's SIGTERM handler" takes_sigterm "$first"
kill -TERM "$first"
pid=$first wait_end "the first copy did not end"
first=
[ "$code" -eq 0 ] || fail "the first copy ended with exit code $code"
started || fail "the first copy's log lost its start"
grep -qF 'name="Tess"' "$files/model.xml" || fail "the profile was lost: $(cat "$files/model.xml")"
grep -qF 'lastLevel="data/levels/level03.lvl"' "$files/highscore.score" ||
  fail "the saved game was lost: $(cat "$files/highscore.score")"
echo "ok: the first copy ended and kept its files"

# A copy killed outright leaves the lock to the system, which drops it: the
# next start runs.
XDG_DATA_HOME="$user" "$program" 2> "$work/first-stderr" &
first=$!
pid=$first wait_for "the view line of the copy to be killed" started
kill -KILL "$first"
wait "$first" 2>/dev/null
first=
XDG_DATA_HOME="$user" "$program" 2> "$work/stderr" &
first=$!
pid=$first wait_for "the view line of the start after the killed copy" started
pid=$first wait_for "the SIGTERM handler of the start after the killed copy" takes_sigterm "$first"
kill -TERM "$first"
pid=$first wait_end "the start after the killed copy did not end"
first=
[ "$code" -eq 0 ] || fail "the start after the killed copy ended with exit code $code"
echo "ok: a killed copy keeps no later start out"
