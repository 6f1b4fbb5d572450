#!/usr/bin/env bash
# display-loss.sh <program> <data.content> <state> [threads]: the game runs
# on an X server of this script's own, is taken by synthetic keys and mouse
# to a state (menu: the main menu; start: a level's start, as its playing
# view loads it; play: a level in play; editor: the level editor) and the
# server is then killed.
# The game must end by itself within a bound, with exit code 1, its last log
# line saying that the display is gone (once), and keep what it keeps when
# the system ends it: the settings, the profile and, from a level, the level
# to be continued. With "threads" Mesa draws on its own threads, as on a
# player's machine; without, on one (as the tests set it).
#
# Every wait is for a state of the game with a bound (see play-vorlix.sh for
# how input and frames are waited for); none is a guessed time.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
game_arguments "$@"
state=$case
threads=${4:-}
shot_prefix="$state-"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
if [ "$threads" = threads ]; then unset LP_NUM_THREADS; else export LP_NUM_THREADS=0; fi
scratch_folder
at_exit() { [ -n "${xpid:-}" ] && kill -KILL "$xpid" 2>/dev/null; }
fresh_folders "$work" "$content"
bound=180
# Seconds the game may take to end once its server is gone: it ends as soon
# as it next speaks to the server, which it does every frame, and a frame of
# the sanitizer build on a loaded machine can take seconds. A game that
# waits on the dead connection never ends.
end_bound=30
lost_line="GameApplication : The display is gone: the game is kept and the program ends"
name=Tess

# The server writes its display number once it takes clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xpid=$!
deadline=$(( SECONDS + bound ))
until grep -q . "$work/display" 2>/dev/null; do
  kill -0 "$xpid" 2>/dev/null || { cat "$work/xvfb.err"; echo "Xvfb did not start"; exit 1; }
  [ "$SECONDS" -lt "$deadline" ] || { echo "Xvfb gave no display number"; exit 1; }
  sleep 0.1
done
export DISPLAY=":$(head -1 "$work/display")"

cd "$work/run"
start_game "$work/user"
to_name_prompt
for letter in T e s s; do key "$letter"; done
key Return
wait_for "main menu" in_main_menu

case "$state" in
menu) ;;
editor)
  click 404 387
  wait_for "the level editor" logged "QalEdit::InitLevel : Done"
  drawn "the level editor"
  ;;
start | play)
  click 404 259
  wait_for "level screen" dark 130 465 70 60
  click 190 125
  # The playing view starts the level: its intro is about to show.
  wait_for "level start line in the log" logged "QalGame::InitLevel : "
  if [ "$state" = play ]; then
    wait_for "the level playing" pointer_at 400 300
    # The intro closes, the ball is launched and flies for some frames.
    key space
    key space
    drawn "the ball in flight"
  fi
  ;;
*) fail "no such state: $state" ;;
esac

shot last-frame
kill -KILL "$xpid"
wait "$xpid" 2>/dev/null
killed=$(date +%s%N)
deadline=$(( SECONDS + end_bound ))
while kill -0 "$pid" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the game did not end within $end_bound seconds of losing its display"
  sleep 0.05
done
ended=$(date +%s%N)
wait "$pid"
code=$?
pid=
echo "ended $(( (ended - killed) / 1000000 )) ms after the display went away, exit code $code"
# Every check is made, so that a failure shows all that was lost.
problems=()
[ "$code" -eq 1 ] || problems+=("exit code $code")
[ "$(grep -cF "$lost_line" "$log")" -eq 1 ] || problems+=("the loss of the display is not logged once")
[ "$(tail -n 1 "$log" | tr -d '\r')" = "$lost_line" ] || problems+=("lines were logged after the loss of the display")
grep -qF "name=\"$name\"" "$data/model.xml" 2>/dev/null || problems+=("no profile \"$name\" in model.xml")
grep -qF "fullscreen=0" "$data/ViewSettings.xml" 2>/dev/null || problems+=("the settings were not kept")
if [ "$state" = start ] || [ "$state" = play ]; then
  first_level=$(grep -oE '^Game::LoadLevel : .*' "$log" | head -1 | sed 's/^Game::LoadLevel : //' | tr -d '\r')
  grep -qF "lastLevel=\"$first_level\"" "$data/highscore.score" 2>/dev/null ||
    problems+=("the level \"$first_level\" was not kept to be continued")
fi
[ "${#problems[@]}" -eq 0 ] || fail "$(printf '%s\n' "${problems[@]}")"
echo "ok"
