#!/usr/bin/env bash
# undo-placed.sh <program> <data.content>: a designer on a German keyboard
# layout, on a fresh per-user folder. A double click on "New level" makes
# one level. In the editor four bricks are placed with Space and taken back
# with Ctrl and the key labelled Z, one brick a press, though the brick
# cursor was turned and turned back in between: the bricks on the screen
# are counted after each press. Two more are placed; Ctrl+D, with nothing
# selected, leaves the camera where it is, while D alone moves it and A
# brings it back; a double click on the Undo button, which steps, takes both
# bricks back.
#
# The same double click makes one level and two undos: the game took two
# clicks, and "New level" acted once for them.
#
# Synthetic X input (xdotool); each step waits for a state of the game
# within a bound, as in edit-vorlix.sh. Set VORLIX_SHOTS to a folder to keep
# a picture of every state reached.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
own_x_session "$0" "$@"
game_arguments "$@"
bound=180
fresh_run "$content"
keyboard_layouts
setxkbmap de || fail "the display takes no layout \"de\""
levels="$data/levels"

first_start_as_tess
to_level_screen
double_click 556 537
wait_for "new level file" eval 'ls "$levels"/*.lvl >/dev/null 2>&1'
drawn "the double click taken"
made=$(ls "$levels"/*.lvl | wc -l)
[ "$made" -eq 1 ] || { ls "$levels"; fail "a double click on \"New level\" made $made levels"; }
echo "reached: one level for a double click"
click 237 537
wait_for "the editor" logged "QalEdit::InitLevel : Done"

# The plain bricks, light blue, in the row of the field the cursor starts
# on at 800 x 600; the cursor's own brick stands on the one it placed.
bricks() { python3 "$here/xprobe.py" "$wid" areas 110 300 455 22 80 137 255 40 30; }
shown() {
  local n
  n=$(bricks)
  [ "$n" -eq "$1" ] || fail "$2: $n bricks on the screen, not $1"
  echo "reached: $1 bricks ($2)"
  shot "$1-bricks-$(echo "$2" | tr ' ' '-')"
}
# The palette's entry "plain" stands on a blue bar once chosen.
click_until "the palette entry chosen" 660 165 blue 680 160 60 10
# The pointer below the row, clear of the panel.
point 300 450
shown 1 "the cursor alone"
for n in 1 2 3 4; do
  key space
  shown "$n" "placed $n"
  for step in 1 2 3; do key Right; done
done
# The cursor has left the field on the right. With nothing selected 2 (a
# turn) and 4 (its reset) turn only the brick cursor and leave no step, so
# the first Ctrl+Z still takes a brick back. Ctrl held across the frames
# that see each Z.
key 2
key 4
xdotool keydown ctrl
drawn "Ctrl down"
for n in 3 2 1 0; do
  key z
  shown "$n" "Ctrl+Z $(( 4 - n ))"
done
xdotool keyup ctrl
drawn "Ctrl up"

# Two bricks left of the first one, then the cursor up out of the row.
for step in $(seq 1 15); do key Left; done
key space
for step in 1 2 3; do key Left; done
key space
for step in 1 2 3 4 5 6; do key Prior; done
shown 2 "two placed again"
# With nothing selected Ctrl+D is a shortcut with nothing to do: the camera
# stays, and the two bricks stand where they stood. D alone moves the
# camera, A brings it back.
row() { python3 "$here/xprobe.py" "$wid" shape 110 300 455 22 80 137 255 40; }
moved() { python3 "$here/xprobe.py" differ "$1" "$(row)" 20; }
still=$(row)
xdotool keydown ctrl
drawn "Ctrl down"
key d
xdotool keyup ctrl
drawn "Ctrl up"
moved "$still" && fail "Ctrl+D moved the camera"
key d
moved "$still" || fail "D alone did not move the camera"
key a
moved "$still" && fail "A did not bring the camera back"
echo "reached: Ctrl+D a shortcut only, D and A the camera's"
# Right of the caption "Undo", where the button is bare.
point_until 706 432
double_click
drawn "the double click on Undo"
shown 0 "a double click on Undo"

kill -TERM "$pid"
wait_end "the game did not end"
[ "$code" -eq 0 ] || fail "exit code $code"
echo "ok"
