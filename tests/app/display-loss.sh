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
program=$1
content=$2
state=$3
threads=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
if [ "$threads" = threads ]; then unset LP_NUM_THREADS; else export LP_NUM_THREADS=0; fi
work=$(mktemp -d)
cleanup() {
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "${xpid:-}" ] && kill -KILL "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/run" "$work/user/Kestrine/Vorlix/data"
cp "$content" "$work/run/data.content"
echo '<xml><view width=800 height=600 fullscreen=0 aaSamples=0 /></xml>' \
  > "$work/user/Kestrine/Vorlix/data/ViewSettings.xml"
log="$work/user/Kestrine/Vorlix/Vorlix.log"
data="$work/user/Kestrine/Vorlix/data"
bound=180
# Seconds the game may take to end once its server is gone: it ends as soon
# as it next speaks to the server, which it does every frame, and a frame of
# the sanitizer build on a loaded machine can take seconds. A game that
# waits on the dead connection never ends.
end_bound=30
lost_line="GameApplication : The display is gone: the game is kept and the program ends"
name=Tess

fail() {
  echo "$*"
  cat "$log" 2>/dev/null
  exit 1
}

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

wait_for() {
  local what=$1
  shift
  local deadline=$(( SECONDS + bound ))
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for $what"
    [ "$SECONDS" -lt "$deadline" ] || fail "no $what after $bound seconds"
    sleep 0.2
  done
  echo "reached: $what"
  if [ -n "${VORLIX_SHOTS:-}" ] && [ -n "${wid:-}" ]; then
    mkdir -p "$VORLIX_SHOTS"
    python3 "$here/xprobe.py" "$wid" save "$VORLIX_SHOTS/$state-$(echo "$what" | tr ' ' '-').png" || true
  fi
}
mean() { python3 "$here/xprobe.py" "$wid" mean "$@"; }
dark() { local r g b; read -r r g b < <(mean "$@"); [ "$r" -lt 60 ] && [ "$g" -lt 70 ] && [ "$b" -lt 110 ]; }
light() { local r g b; read -r r g b < <(mean "$@"); [ "$b" -gt 150 ]; }
drawn() { python3 "$here/xprobe.py" "$wid" frames 3 "$bound" || fail "$1: no frames drawn"; }
key() { xdotool keydown "$1" keyup "$1"; drawn "key $1"; }
click() {
  xdotool mousemove --window "$wid" "$1" "$2"
  drawn "pointer to $1 $2"
  xdotool mousedown 1 mouseup 1
  drawn "click"
}
pointer_at() {
  xdotool mousemove --window "$wid" 100 100
  drawn "pointer to 100 100"
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ]
}
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] || { xdotool windowfocus "$wid" 2>/dev/null; false; }; }
window_shown() { wid=$(xdotool search --onlyvisible --pid "$pid" --name '^Vorlix$' 2>/dev/null | head -1); [ -n "$wid" ]; }
logged() { grep -qF "$1" "$log" 2>/dev/null; }

cd "$work/run"
XDG_DATA_HOME="$work/user" "$program" &
pid=$!
wait_for "view line in the log" logged "QalView::Create : Created and initialized view: "
wait_for "window" window_shown
wait_for "input focus" focused
key space
wait_for "name prompt" eval 'dark 250 298 300 20 && light 270 430 260 50'
for letter in T e s s; do key "$letter"; done
key Return
wait_for "main menu" dark 270 430 260 50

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

if [ -n "${VORLIX_SHOTS:-}" ]; then
  python3 "$here/xprobe.py" "$wid" save "$VORLIX_SHOTS/$state-last-frame.png" || true
fi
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
