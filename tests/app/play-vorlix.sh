#!/usr/bin/env bash
# play-vorlix.sh <program> <data.content> [quit|sigterm|sighup|damaged]: one whole run of
# the game as a player makes it, on a fresh per-user folder holding only
# windowed settings for the virtual display: the splash is skipped with a
# key, a profile name is typed into the first-start prompt, the main menu
# leads to the level screen and the first level starts. Then the program is
# ended: with "quit" (the default) Escape brings the menu back and the quit
# dialog ends it; with "sigterm" the system ends it in the middle of the
# level, and with "sighup" its terminal closing does. Either way the
# per-user folder must hold the settings, the profile with its name and the
# high-score file with the level kept to be continued.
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
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
own_x_session "$0" "$@"
game_arguments "$@"
ending=${case:-quit}
fresh_run "$content"
damaged=(data/Levels.xml data/levels/level01.lvl data/model.xml)
if [ "$ending" = damaged ]; then
  mkdir -p "$data/levels"
  printf '<xml>\n<level_list>\n<levels>\n<level name="data/lev' > "$data/Levels.xml"
  printf '\001\002 not a level' > "$data/levels/level01.lvl"
  printf '<xml><Model><profiles><profile name="Al' > "$data/model.xml"
fi
# Seconds each wait may take at most: generous, for a machine loaded many
# times over, where a frame of the sanitizer build can take seconds.
bound=180
name=Tess

start_game "$work/user"
to_name_prompt
for letter in T e s s; do key "$letter"; done
key Return
wait_for "main menu" in_main_menu
# The game's pointer follows motion alone: moved with no click into the empty
# lower part of the menu's panel, it is drawn there, and gone when moved off.
xdotool mousemove --window "$wid" 400 470
wait_for "the pointer drawn where it was moved" eval '! dark 401 472 10 10'
xdotool mousemove --window "$wid" 100 100
wait_for "the pointer gone from the panel" dark 401 472 10 10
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
if [ "$ending" = sigterm ] || [ "$ending" = sighup ]; then
  # As a logout, a shutdown or a closed terminal ends it, with no word to
  # the game first.
  signal=${ending#sig}
  kill "-${signal^^}" "$pid"
else
  key Escape
  wait_for "menu over the level" menu_after_escape
  # The in-game screen's Quit, then the quit dialog's "Quit the game".
  wait_for "game menu" dark 250 200 300 30
  click 401 375
  wait_for "quit dialog" dark 230 420 340 40
  click 400 364 last
fi
wait_end "the game did not end ($ending)"
[ "$code" -eq 0 ] || fail "exit code $code"

for file in ViewSettings.xml model.xml highscore.score; do
  [ -s "$data/$file" ] || fail "no $file in the per-user folder"
done
grep -qF "name=\"$name\"" "$data/model.xml" || { cat "$data/model.xml"; fail "no profile \"$name\""; }
grep -qF "fullscreen=0" "$data/ViewSettings.xml" || fail "the settings were not kept"
# "Continue game" takes the player back to the level left, started again with
# the lives and score it began with; a game kept to be continued is in no hall
# of fame yet.
first_level=$(grep -oE '^Game::LoadLevel : .*' "$log" | head -1 | sed 's/^Game::LoadLevel : //' | tr -d '\r')
[ -n "$first_level" ] || fail "no level was loaded"
grep -qF "lastLevel=\"$first_level\"" "$data/highscore.score" ||
  { cat "$data/highscore.score"; fail "the level \"$first_level\" was not kept to be continued"; }
grep -q "<session " "$data/highscore.score" && { cat "$data/highscore.score"; fail "a game left to be continued entered the hall of fame"; }
if grep -q "WARNING" "$log"; then
  fail "resources outlived the renderer"
fi
echo "ok"
