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
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
own_x_session "$0" "$@"
game_arguments "$@"
tries=${case:-6}
fresh_run "$content"
bound=180

starts() { grep -cF "QalGame::InitLevel : " "$log" 2>/dev/null; }
started_again() { [ "$(starts)" -gt "$1" ]; }

start_game "$work/user"
to_name_prompt
for letter in T e s s; do key "$letter"; done
# A player's quick fingers: each press 12 ms after the one before, however
# the frames fall.
xdotool key --delay 12 BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 12 Kari
drawn "quick typing"
key Return
wait_for "main menu" in_main_menu

for try in $(seq 1 "$tries"); do
  click 404 259
  wait_for "level screen ($try)" dark 130 465 70 60
  before=$(starts)
  # Beside the tiles (the heading), then the selected first tile 0.1 s later.
  xdotool mousemove --window "$wid" 400 37 click 1 sleep 0.1 mousemove --window "$wid" 190 125 click 1
  wait_for "the level started ($try)" started_again "$before"
  wait_for "the level playing ($try)" pointer_at 400 300
  key Escape
  wait_for "menu over the level ($try)" menu_after_escape
  wait_for "game menu ($try)" dark 250 200 300 30
  click 401 375
  wait_for "quit dialog ($try)" dark 230 420 340 40
  # "Quit to main menu", below "Exit to Windows".
  click 400 404
  wait_for "main menu again ($try)" in_main_menu
done

kill -TERM "$pid"
wait_end "the game did not end"
grep -qF 'name="Kari"' "$data/model.xml" || { grep -o 'name="[^"]*"' "$data/model.xml"; fail "the profile is not named \"Kari\""; }
echo "ok"
