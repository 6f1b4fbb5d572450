#!/usr/bin/env bash
# opening-presses.sh <program> <data.content>: a screen takes no press made
# before it was on the window, on a fresh per-user folder.
#
# Level 1 is started as a newcomer starts it: one click on the selected
# first tile, then clicks again and again while the level loads, as a player
# clicking "Start" makes them. The level's intro must show and stay up,
# those clicks neither closing it nor launching the ball, until a click made
# once it is drawn closes it.
#
# Then a double click on "Quit" in the game menu, over the level and over
# the level editor (whose menu is laid out the same way): the quit dialog
# opens with "Quit the game" under the pointer, and the second click of the
# double click must not press it. The program goes on with the dialog open.
#
# Synthetic X input (xdotool), and waits for states of the game as in
# play-vorlix.sh. The only pauses are the gaps between the clicks
# themselves, and the game's own stops while the clicks in the load are made
# (see stepped-clicks.py).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
own_x_session "$0" "$@"
game_arguments "$@"
fresh_run "$content"
bound=180

# The intro's title bar ("Foundations"), light blue over the dark field.
intro_shown() { light 100 58 150 16; }
intro_gone() { ! intro_shown; }
frames() { python3 "$here/xprobe.py" "$wid" frames "$1" "$bound" || fail "$2: $(drawn_failure)"; }
# The quit dialog opened by the double click stays up, and the game with it.
quit_dialog_stays() {
  wait_for "quit dialog ($1)" dark 230 420 340 40
  frames 30 "the quit dialog ($1)"
  kill -0 "$pid" 2>/dev/null || fail "the second click of the double click on Quit ended the game ($1)"
  dark 230 420 340 40 || fail "the quit dialog closed by itself ($1)"
}

first_start_as_tess

to_level_screen
xdotool mousemove --window "$wid" 190 125
drawn "pointer on the first tile"
# The click on the tile, then clicks from the moment the level loads until
# its view starts it, made while the game stands still between short steps
# of its run: however fast the load, they land in it.
loading_clicks=$(python3 "$here/stepped-clicks.py" "$pid" "$log" "Game::LoadLevel : " "QalGame::InitLevel : " 3 "$bound") ||
  fail "the clicks while the level loaded could not be made"
[ "$loading_clicks" -gt 0 ] || fail "no click could be made while the level loaded"
echo "clicks while the level loaded: $loading_clicks"
wait_for "the level playing" pointer_at 400 300
intro_shown || fail "the level's intro is not shown after $loading_clicks clicks made while the level loaded"
frames 30 "the intro"
intro_shown || fail "the clicks made while the level loaded closed the intro"
shot intro-still-up
click 400 300
wait_for "the intro closed by a click" intro_gone

key Escape
wait_for "menu over the level" menu_after_escape
wait_for "game menu" dark 250 200 300 30
double_click 401 375
quit_dialog_stays "over the level"
# "Quit to main menu", below "Quit the game".
click 400 404
wait_for "main menu again" in_main_menu

# "Level Editor", one row lower now that "Continue game" is offered.
click 404 419
wait_for "the level editor" logged "QalEdit::InitLevel : Done"
drawn "the level editor"
key Escape
wait_for "game menu over the editor" dark 250 200 300 30
double_click 401 375
quit_dialog_stays "over the editor"

kill -TERM "$pid"
wait_end "the game did not end"
echo "ok"
