#!/usr/bin/env bash
# saved-game.sh <program> <data.content>: the saved game and the empty level
# as a player meets them, on a per-user folder holding windowed settings, a
# profile and a game saved at the start of the first level with 1234 points.
#
# Twice over: "Continue game" starts the first level again with the saved
# score, the ball is launched until the score shown changes (points earned in
# the level), and the game is quit to the main menu; the saved game must still
# be the level's start, not the points earned in it, and the level must come
# back showing the same score. Then a new game of the first level gives the
# saved one up: its score enters the hall of fame once. Last, "New level" and
# "Start" on it: the level screen says the level has no bricks and no level
# is started.
#
# Keys and the mouse are synthetic X input (xdotool); every wait has a bound
# and waits for a state of the game (see x-session.sh). Set VORLIX_SHOTS to a
# folder to keep a picture of every state reached.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
own_x_session "$0" "$@"
game_arguments "$@"
fresh_run "$content"
printf '<xml>\n   <Model>\n      <profiles>\n         <profile level=0.0000  name="Tess" />\n      </profiles>\n   </Model>\n</xml>\n' \
  > "$data/model.xml"
saved='lastLevel="data/levels/level01.lvl"  playerName="your name"  startLifes=2.0000  startScore=1234.0000'
printf '<xml>\n   <highscore difficulty=1.0000  %s >\n      <sessions/>\n   </highscore>\n</xml>\n' "$saved" \
  > "$data/highscore.score"
bound=180

# The score in the playing view's status panel, as the shape of its digits.
score_shown() { lit 680 42 80 16 200; }
score_changed_from() { differ "$(score_shown)" "$1"; }
# Level starts in the log so far.
loads() { grep -c '^Game::LoadLevel : ' "$log" 2>/dev/null; }
more_loads_than() { [ "$(loads)" -gt "$1" ]; }
# "Continue game" takes the place below "Start game" while a game is saved.
continue_game() { click 404 291; }
saved_game_is_the_levels_start() {
  grep -qF "$saved" "$data/highscore.score" ||
    { cat "$data/highscore.score"; fail "after quit $1 the saved game is not the level's start"; }
}
# Escape brings the game menu; its Quit the quit dialog; there "Quit to main
# menu".
quit_to_the_main_menu() {
  key Escape
  wait_for "menu over the level" menu_after_escape
  wait_for "game menu" dark 250 200 300 30
  click 401 375
  wait_for "quit dialog" dark 230 420 340 40
  click 401 404
  wait_for "main menu" in_main_menu
}

start_game "$work/user"
key space
wait_for "main menu" in_main_menu
first_shown=
for round in 1 2; do
  before=$(loads)
  continue_game
  wait_for "the saved game playing ($round)" pointer_at 400 300
  wait_for "the level loaded ($round)" more_loads_than "$before"
  # The score as the level starts: the same over frames drawn since.
  steady() { local was; was=$(score_shown); drawn "score"; start_shown=$(score_shown); ! differ "$start_shown" "$was"; }
  wait_for "the score shown at the level's start ($round)" steady
  if [ -z "$first_shown" ]; then
    first_shown=$start_shown
  elif differ "$start_shown" "$first_shown"; then
    fail "the level came back with another score shown than the first time"
  fi
  # Clicks close the level's text and launch the ball until it breaks a brick.
  points() { score_changed_from "$start_shown" || { xdotool click 1; false; }; }
  wait_for "points earned in the level ($round)" points
  quit_to_the_main_menu
  saved_game_is_the_levels_start "$round"
  grep -q "<session " "$data/highscore.score" &&
    { cat "$data/highscore.score"; fail "a game left to be continued entered the hall of fame"; }
done

# A new game of the first level (its tile is selected) gives the saved one up.
click 404 259
wait_for "level screen" dark 130 465 70 60
before=$(loads)
click 190 125
wait_for "the new game playing" pointer_at 400 300
wait_for "the new game's level loaded" more_loads_than "$before"
sessions=$(grep -c "<session " "$data/highscore.score")
[ "$sessions" -eq 1 ] && grep -qF 'totalScore=1234.0000' "$data/highscore.score" ||
  { cat "$data/highscore.score"; fail "the saved game given up did not enter its score once"; }
quit_to_the_main_menu

# A new level has no bricks: Start leaves the player on the level screen,
# told so, and starts nothing.
click 404 259
wait_for "level screen" dark 130 465 70 60
made() { compgen -G "$data/levels/level*.lvl" >/dev/null; }
click 557 537
wait_for "the new level made" made
before=$(loads)
heading() { mean 240 28 100 20; }
plain_heading=$(heading)
click 557 489
wait_for "the level screen's heading changed" eval '[ "$(heading)" != "$plain_heading" ]'
# The selected tile, clicked, would start it too.
click 190 390
pointer_at 100 100 || fail "a level was started"
dark 130 465 70 60 || fail "the level screen is gone"
[ "$(loads)" -eq "$before" ] || fail "a level was loaded"
logged "Ended Level" && fail "a level was ended"

kill -TERM "$pid"
wait_end "the game did not end"
[ "$code" -eq 0 ] || fail "exit code $code"
[ "$(grep -c "<session " "$data/highscore.score")" -eq 1 ] ||
  { cat "$data/highscore.score"; fail "the hall of fame changed at the end"; }
echo "ok"
