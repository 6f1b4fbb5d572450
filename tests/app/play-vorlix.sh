#!/usr/bin/env bash
# play-vorlix.sh <program> <data.content> [quit|sigterm|damaged]: one whole run of
# the game as a player makes it, on a fresh per-user folder holding only
# windowed settings for the virtual display: the splash is skipped with a
# key, a profile name is typed into the first-start prompt, the main menu
# leads to the level screen and the first level starts. Then the program is
# ended: with "quit" (the default) Escape brings the menu back and the quit
# dialog ends it; with "sigterm" the system ends it in the middle of the
# level. Either way the per-user folder must hold the settings, the profile
# with its name and the high-score file with the level kept to be continued.
#
# With "damaged" the run starts over damaged per-user copies of the level
# list, the first level and the profiles (as a crash or a full disk leaves
# them): each is kept as "<file>.bad", the shipped list and level are played
# and the run ends as with "quit".
#
# Keys and the mouse are synthetic X input (xdotool). Each step waits for a
# state of the game: what the window shows, read back pixel by pixel, where
# the pointer stays (the playing view re-centres it every frame, the menu
# leaves it where it is), or frames drawn after an input. Every wait has a
# bound; none is a guessed time. What the level itself shows is not checked.
# Set VORLIX_SHOTS to a folder to keep a picture of every state reached.
set -u
# Synthetic keys go to whichever window has the focus, and other tests open
# game windows on the shared display: this run takes a display of its own.
if [ -z "${VORLIX_OWN_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  VORLIX_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
program=$1
content=$2
ending=${3:-quit}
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
# The first-start settings ask for fullscreen with two samples.
echo '<xml><view width=800 height=600 fullscreen=0 aaSamples=0 /></xml>' \
  > "$work/user/Kestrine/Vorlix/data/ViewSettings.xml"
cd "$work/run"
log="$work/user/Kestrine/Vorlix/Vorlix.log"
damaged=(data/Levels.xml data/levels/level01.lvl data/model.xml)
if [ "$ending" = damaged ]; then
  mkdir -p "$work/user/Kestrine/Vorlix/data/levels"
  printf '<xml>\n<level_list>\n<levels>\n<level name="data/lev' > "$work/user/Kestrine/Vorlix/data/Levels.xml"
  printf '\001\002 not a level' > "$work/user/Kestrine/Vorlix/data/levels/level01.lvl"
  printf '<xml><Model><profiles><profile name="Al' > "$work/user/Kestrine/Vorlix/data/model.xml"
fi
# Seconds each wait may take at most: generous, for a machine loaded many
# times over, where a frame of the sanitizer build can take seconds.
bound=180
name=Tess

fail() {
  echo "$*"
  [ -n "${wid:-}" ] && shot failed
  cat "$log" 2>/dev/null
  kill -KILL "$pid" 2>/dev/null
  exit 1
}

# wait_for <what> <check...>: polls the check until it holds; fails when the
# game ends first or the bound passes.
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

# The mean colour of a window rectangle (x y w h, from the top-left).
mean() { python3 "$here/xprobe.py" "$wid" mean "$@"; }
# dark x y w h: the menu's navy panels (and black); light: the sky.
dark() { local r g b; read -r r g b < <(mean "$@"); [ "$r" -lt 60 ] && [ "$g" -lt 70 ] && [ "$b" -lt 110 ]; }
light() { local r g b; read -r r g b < <(mean "$@"); [ "$b" -gt 150 ]; }

# The game reads the keyboard and the mouse once a frame and remembers a
# press made since the last frame, so a press and release come together and
# count once however long the frame takes; held across frames a key would
# repeat (on the game's clock, which a loaded machine runs in long steps).
# After each input the game draws frames before the next one: the first
# frame drawn after it may have read the input before it came, the next one
# has seen it. Pointer moves are read the same way.
frames_after_input=3
drawn() { python3 "$here/xprobe.py" "$wid" frames "$frames_after_input" "$bound" || fail "$1: $(drawn_failure)"; }
drawn_failure() { kill -0 "$pid" 2>/dev/null && echo "the game drew no frames" || echo "the game ended"; }
key() { xdotool keydown "$1" keyup "$1"; drawn "key $1"; }
# click x y [last]: "last" for the click that ends the game, whose window
# may be gone before it draws again.
click() {
  xdotool mousemove --window "$wid" "$1" "$2"
  drawn "pointer to $1 $2"
  xdotool mousedown 1 mouseup 1
  [ "${3:-}" = last ] || drawn "click"
}

# Where the pointer stays after being put at (100, 100): the window centre
# while the playing view has the mouse, (100, 100) while the menu has it.
pointer_at() {
  xdotool mousemove --window "$wid" 100 100
  drawn "pointer to 100 100"
  local x y
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ]
}
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] || { xdotool windowfocus "$wid" 2>/dev/null; false; }; }
window_shown() { wid=$(xdotool search --onlyvisible --pid "$pid" --name '^Vorlix$' 2>/dev/null | head -1); [ -n "$wid" ]; }
logged() { grep -qF "$1" "$log" 2>/dev/null; }

XDG_DATA_HOME="$work/user" "$program" &
pid=$!
wait_for "view line in the log" logged "QalView::Create : Created and initialized view: "
wait_for "window" window_shown
wait_for "input focus" focused

# The splash waits for a key; the prompt is a panel with a dark name field
# over the sky.
key space
wait_for "name prompt" eval 'dark 250 298 300 20 && light 270 430 260 50'
for letter in T e s s; do key "$letter"; done
key Return
# The main menu's panel reaches below the prompt.
wait_for "main menu" dark 270 430 260 50
click 404 259
# The level screen's lower panel, below the level tiles and left of its
# buttons, fills the sky left of the main menu's panel.
wait_for "level screen" dark 130 465 70 60
# The first level's tile is selected: one more click on it starts it.
click 190 125
wait_for "the level playing" pointer_at 400 300
logged "Unable to creategame" && fail "the level did not start"

wait_for "level start line in the log" logged "QalGame::InitLevel : "
if [ "$ending" = damaged ]; then
  for file in "${damaged[@]}"; do
    copy="$work/user/Kestrine/Vorlix/$file"
    [ -e "$copy.bad" ] || fail "the damaged $file was not kept as $file.bad"
    logged "'$copy' could not be read and was kept as '$copy.bad'" || fail "no log line names the damaged $copy"
  done
fi
if [ "$ending" = sigterm ]; then
  # As a logout or shutdown ends it, with no word to the game first.
  kill -TERM "$pid"
else
  # The level's start may still hold the input: Escape again until the menu
  # has the pointer.
  menu_after_escape() { pointer_at 100 100 || { key Escape; pointer_at 100 100; }; }
  key Escape
  wait_for "menu over the level" menu_after_escape
  # The in-game screen's Quit, then the quit dialog's "Quit the game".
  wait_for "game menu" dark 250 200 300 30
  click 401 375
  wait_for "quit dialog" dark 230 420 340 40
  click 400 364 last
fi
deadline=$(( SECONDS + bound ))
while kill -0 "$pid" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the game did not end ($ending)"
  sleep 0.2
done
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"

data="$work/user/Kestrine/Vorlix/data"
for file in ViewSettings.xml model.xml highscore.score; do
  [ -s "$data/$file" ] || fail "no $file in the per-user folder"
done
grep -qF "name=\"$name\"" "$data/model.xml" || { cat "$data/model.xml"; fail "no profile \"$name\""; }
grep -qF "fullscreen=0" "$data/ViewSettings.xml" || fail "the settings were not kept"
# "Continue game" takes the player back to the level left, with the lives and
# score it was left with; a game kept to be continued is in no hall of fame yet.
first_level=$(grep -oE '^Game::LoadLevel : .*' "$log" | head -1 | sed 's/^Game::LoadLevel : //' | tr -d '\r')
[ -n "$first_level" ] || fail "no level was loaded"
grep -qF "lastLevel=\"$first_level\"" "$data/highscore.score" ||
  { cat "$data/highscore.score"; fail "the level \"$first_level\" was not kept to be continued"; }
grep -q "<session " "$data/highscore.score" && { cat "$data/highscore.score"; fail "a game left to be continued entered the hall of fame"; }
if grep -q "WARNING" "$log"; then
  fail "resources outlived the renderer"
fi
echo "ok"
