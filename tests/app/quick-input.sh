#!/usr/bin/env bash
# quick-input.sh <program> <data.content> [tries]: presses and clicks quicker
# than a player thinks about them, on a fresh per-user folder.
#
# The name prompt gets "Tess", then four Backspaces 12 ms apart and "Kari"
# typed as fast: the profile must be named "Kari". Then, on the level screen,
# a click beside the tiles and, a tenth of a second later, a click on the
# selected first tile: the level must start each time (a quick second click
# once went as a double click that no tile heard). The level is left through
# the game menu's "Quit to main menu" and the level screen opened again for
# the next try.
#
# Synthetic X input (xdotool), and waits for states of the game as in
# play-vorlix.sh: what the window shows, where the pointer stays, lines of the
# log and frames drawn after an input. Every wait has a bound; the only sleeps
# are the gaps between the quick presses themselves, which the game must take
# however its frames fall around them.
set -u
if [ -z "${VORLIX_OWN_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  VORLIX_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
program=$1
content=$2
tries=${3:-6}
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  echo "no X display: run the tests under xvfb-run"; exit 1
fi
if ! command -v xdotool >/dev/null; then
  echo "xdotool is missing (scripts/setup.sh installs it)"; exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/user/Kestrine/Vorlix/data"
cp "$content" "$work/run/data.content"
echo '<xml><view width=800 height=600 fullscreen=0 aaSamples=0 /></xml>' \
  > "$work/user/Kestrine/Vorlix/data/ViewSettings.xml"
cd "$work/run"
log="$work/user/Kestrine/Vorlix/Vorlix.log"
bound=180

fail() {
  echo "$*"
  [ -n "${wid:-}" ] && shot failed
  cat "$log" 2>/dev/null
  kill -KILL "$pid" 2>/dev/null
  exit 1
}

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
  shot "$(echo "$what" | tr ' ' '-')"
}

shot() {
  [ -n "${wid:-}" ] || return 0
  if [ -n "${VORLIX_SHOTS:-}" ]; then
    mkdir -p "$VORLIX_SHOTS"
    python3 "$here/xprobe.py" "$wid" save "$VORLIX_SHOTS/$1.png" || true
  fi
}

mean() { python3 "$here/xprobe.py" "$wid" mean "$@"; }
dark() { local r g b; read -r r g b < <(mean "$@"); [ "$r" -lt 60 ] && [ "$g" -lt 70 ] && [ "$b" -lt 110 ]; }
light() { local r g b; read -r r g b < <(mean "$@"); [ "$b" -gt 150 ]; }

# Frames drawn after an input: the first may have read the input before it
# came, the next ones have seen it.
frames_after_input=3
drawn() { python3 "$here/xprobe.py" "$wid" frames "$frames_after_input" "$bound" || fail "$1: no frames drawn"; }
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
  local X Y
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ]
}
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] || { xdotool windowfocus "$wid" 2>/dev/null; false; }; }
window_shown() { wid=$(xdotool search --onlyvisible --pid "$pid" --name '^Vorlix$' 2>/dev/null | head -1); [ -n "$wid" ]; }
logged() { grep -qF "$1" "$log" 2>/dev/null; }
starts() { grep -cF "QalGame::InitLevel : " "$log" 2>/dev/null; }
started_again() { [ "$(starts)" -gt "$1" ]; }

XDG_DATA_HOME="$work/user" "$program" &
pid=$!
wait_for "view line in the log" logged "QalView::Create : Created and initialized view: "
wait_for "window" window_shown
wait_for "input focus" focused

key space
wait_for "name prompt" eval 'dark 250 298 300 20 && light 270 430 260 50'
for letter in T e s s; do key "$letter"; done
# A player's quick fingers: each press 12 ms after the one before, however
# the frames fall.
xdotool key --delay 12 BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 12 Kari
drawn "quick typing"
key Return
wait_for "main menu" dark 270 430 260 50

for try in $(seq 1 "$tries"); do
  click 404 259
  wait_for "level screen ($try)" dark 130 465 70 60
  before=$(starts)
  # Beside the tiles (the heading), then the selected first tile 0.1 s later.
  xdotool mousemove --window "$wid" 400 37 click 1 sleep 0.1 mousemove --window "$wid" 190 125 click 1
  wait_for "the level started ($try)" started_again "$before"
  wait_for "the level playing ($try)" pointer_at 400 300
  # The level's start may still hold the input: Escape again until the menu
  # has the pointer.
  menu_after_escape() { pointer_at 100 100 || { key Escape; pointer_at 100 100; }; }
  key Escape
  wait_for "menu over the level ($try)" menu_after_escape
  wait_for "game menu ($try)" dark 250 200 300 30
  click 401 375
  wait_for "quit dialog ($try)" dark 230 420 340 40
  # "Quit to main menu", below "Exit to Windows".
  click 400 404
  wait_for "main menu again ($try)" dark 270 430 260 50
done

kill -TERM "$pid"
deadline=$(( SECONDS + bound ))
while kill -0 "$pid" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the game did not end"
  sleep 0.2
done
wait "$pid"
data="$work/user/Kestrine/Vorlix/data"
grep -qF 'name="Kari"' "$data/model.xml" || { grep -o 'name="[^"]*"' "$data/model.xml"; fail "the profile is not named \"Kari\""; }
echo "ok"
