#!/usr/bin/env bash
# player-folder.sh <program> <data.content> <case>: the game started over a
# per-user folder that a player's files left in a state the game must
# survive, and played on as a player would.
#
#   empty-list  the per-user level list parses but names no level: it is
#               kept as Levels.xml.bad, the shipped list is read (the log
#               says so) and its first level plays.
#   folder-profiles  a folder stands where the profiles' file belongs: it is
#               kept aside, the name prompt says "Your saved profiles could
#               not be read." and the name typed there is saved at the end.
#   own-levels  the level list is damaged beside the player's own
#               level41.lvl and level42.lvl: both are listed again in "Your
#               levels", and New level writes level43.lvl, which no file
#               had, into a list that holds all three.
#   killed-new-player  the first start's name prompt makes a profile and the
#               game is killed (SIGKILL) as soon as the main menu shows: the
#               profile is in model.xml all the same.
#   read-only   the per-user folder cannot be written: the game says so once,
#               at the start, then plays a level and quits cleanly, with every
#               per-user file as it was.
#   save-refused  the profiles' file is refused after the start (a folder
#               stands in its place): the first start's new player is
#               greeted and told at once that model.xml was not saved and
#               why, over the main menu, which Return gives back.
#
# Windows are found through the program's process only. Every wait has a
# bound; none is a guessed time. Set VORLIX_SHOTS to a folder to keep a
# picture of every state reached.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
own_x_session "$0" "$@"
game_arguments "$@"
scratch_folder
# Generous, for a machine loaded many times over.
bound=180
shot_prefix="$case-"


# launch [wrapper...]: starts the game from the run folder, standard error
# kept, and waits for its window with the input focus.
launch() {
  cd "$work/run"
  XDG_DATA_HOME="$user" "$@" "$program" 2> "$errors" &
  pid=$!
  wait_for "view line in the log" logged "QalView::Create : Created and initialized view: "
  wait_for "window" window_shown
  wait_for "input focus" focused
}

# The main menu's Start game, then the level screen's first tile, twice
# clicked, starts the first level: the playing view then holds the pointer.
play_first_level() {
  click 404 259
  wait_for "level screen" dark 130 465 70 60
  click 190 125
  wait_for "the level playing" pointer_at 400 300
  wait_for "level start line in the log" logged "QalGame::InitLevel : "
}

# Escape brings the game menu, its Quit the quit dialog, and "Quit the game"
# ends the program, which must end with 0 and no sanitizer report.
quit_from_level() {
  key Escape
  wait_for "menu over the level" menu_after_escape
  wait_for "game menu" dark 250 200 300 30
  click 401 375
  wait_for "quit dialog" dark 230 420 340 40
  click 400 364 last
  ended
}
ended() {
  wait_end "the game did not end"
  pid=
  [ "$code" -eq 0 ] || fail "exit code $code"
  no_sanitizer_report "$errors" "$case"
}

mkdir -p "$work/run"
cp "$content" "$work/run/data.content"
player_folder "$files"

case "$case" in
empty-list)
  printf '<xml> </xml>' > "$files/Levels.xml"
  launch
  copy="$files/Levels.xml"
  logged "MemoryFile::Open : The per-user copy '$copy' of 'data/Levels.xml' names no level and is not used; the shipped file is read instead" ||
    fail "no log line says the list names no level"
  [ "$(cat "$copy.bad" 2>/dev/null)" = '<xml> </xml>' ] || fail "the list was not kept as Levels.xml.bad"
  logged "is not in the level list" && fail "the saved game's level was looked for in an empty list"
  key space
  wait_for "main menu" in_main_menu
  play_first_level
  quit_from_level
  ;;

folder-profiles)
  rm "$files/model.xml"
  mkdir -p "$files/model.xml/inside"
  launch
  logged "XMLSerializable::LoadUserFile : '$files/model.xml' is not a regular file; it is not read" ||
    fail "no log line names the folder in the profiles' place"
  [ -d "$files/model.xml.bad/inside" ] || fail "the folder was not kept as model.xml.bad"
  key space
  # The prompt with its note is taller than the plain one: its panel reaches
  # up where the plain prompt shows the sky.
  wait_for "name prompt with a note" eval 'dark 250 298 300 20 && dark 250 210 300 6 && light 270 430 260 50'
  for letter in Z o e; do key "$letter"; done
  key Return
  wait_for "main menu" in_main_menu
  kill -TERM "$pid"
  ended
  [ -f "$files/model.xml" ] || fail "no profiles' file was saved"
  grep -qF 'name="Zoe"' "$files/model.xml" || fail "the profile typed was not saved: $(cat "$files/model.xml")"
  ;;

own-levels)
  mkdir -p "$files/levels"
  own='<xml>\n   <level height=75.0000  width=62.5000 />\n</xml>\n'
  for n in 41 42; do printf "$own" > "$files/levels/level$n.lvl"; done
  printf '<xml>\n<level_list>\n<levels>\n<level name="data/lev' > "$files/Levels.xml"
  launch
  for n in 41 42; do
    logged "Model::Create : The level 'data/levels/level$n.lvl' in the per-user folder is in no level list; it is listed in 'Your levels'" ||
      fail "level$n.lvl was not listed again"
  done
  [ -s "$files/Levels.xml.bad" ] || fail "the damaged list was not kept aside"
  key space
  wait_for "main menu" in_main_menu
  click 404 259
  wait_for "level screen" dark 130 465 70 60
  # The level screen's New level, right below Start.
  click 557 537
  wait_for "the new level's file" test -s "$files/levels/level43.lvl"
  for n in 41 42; do
    [ "$(cat "$files/levels/level$n.lvl")" = "$(printf "$own")" ] || fail "level$n.lvl was written over"
  done
  wait_for "the saved list" test -s "$files/Levels.xml"
  python3 - "$files/Levels.xml" <<'PY' || fail "the saved list: $(cat "$files/Levels.xml")"
import re, sys
entries = re.findall(r'<level [^>]*>', open(sys.argv[1]).read())
names = [re.search(r'name="([^"]*)"', e).group(1) for e in entries]
own = ["data/levels/level%d.lvl" % n for n in (41, 42, 43)]
assert names[-3:] == own, names[-3:]
assert len(names) == 43, len(names)
first_own = entries[-3]
assert 'pack="Your levels"' in first_own, first_own
PY
  shot "level-screen-with-own-levels"
  kill -TERM "$pid"
  ended
  ;;

killed-new-player)
  rm "$files/model.xml"
  launch
  to_name_prompt
  xdotool type --delay 40 "Ann"
  drawn "the name typed"
  key Return
  wait_for "main menu" in_main_menu
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  pid=
  grep -qF 'name="Ann"' "$files/model.xml" || fail "the new profile was lost: $(cat "$files/model.xml" 2>&1)"
  ;;

read-only)
  cp -r "$files" "$work/before"
  # Whether the folder refuses a new file is found by trying to make one:
  # the permissions refuse it to a user, a read-only mount to root as well.
  refuses() { ! "$@" sh -c 'touch "$1/probe" 2>/dev/null && rm -f "$1/probe"' sh "$files"; }
  chmod -R a-w "$folder"
  wrapper=()
  if ! refuses env; then
    chmod -R u+w "$folder"
    mount_ro=(unshare -rm sh -c 'mount --bind -o ro "$1" "$1" && shift && exec "$@"' sh "$folder")
    if ! refuses "${mount_ro[@]}" 2>/dev/null; then
      echo "skipped: neither the permissions nor a read-only mount make the per-user folder refuse a file here"
      exit 77
    fi
    wrapper=("${mount_ro[@]}")
  fi
  # The log cannot be written either: its lines go to standard error.
  log=$errors
  launch "${wrapper[@]}"
  logged "Model::Model : The per-user folder '$files/' cannot be written; nothing of this run can be saved" ||
    fail "no log line says the folder cannot be written"
  key space
  # The notice, centred, is wider than the main menu's panel and lower than
  # its top; the main menu waits behind it.
  notice() { dark 210 250 30 100 && dark 560 250 30 100 && ! dark 270 430 260 50; }
  wait_for "the notice" notice
  key Return
  wait_for "main menu" eval 'in_main_menu && ! dark 210 250 30 100'
  play_first_level
  quit_from_level
  for file in ViewSettings.xml model.xml highscore.score; do
    cmp -s "$work/before/$file" "$files/$file" || fail "$file changed"
  done
  grep -qF "Unable to save $files/model.xml" "$errors" || fail "the failed save at the end was not logged"
  ;;

save-refused)
  rm "$files/model.xml"
  launch
  to_name_prompt
  # A folder where the file goes refuses it, root too.
  mkdir "$files/model.xml"
  for letter in Z o e; do key "$letter"; done
  key Return
  wait_for "failed save line in the log" logged "Model::AddProfile : Unable to save $files/model.xml"
  # As wide as the start's notice: wider than the main menu's panel, which
  # waits behind it.
  notice() { dark 210 250 30 100 && dark 560 250 30 100 && ! dark 270 430 260 50; }
  wait_for "the notice" notice
  shot "notice"
  key Return
  wait_for "main menu" eval 'in_main_menu && ! dark 210 250 30 100'
  kill -TERM "$pid"
  ended
  ;;

*)
  echo "unknown case $case"; exit 1 ;;
esac
echo "ok: $case"
