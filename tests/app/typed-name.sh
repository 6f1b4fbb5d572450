#!/usr/bin/env bash
# typed-name.sh <program> <data.content>: names typed into the first-start
# prompt in the layouts of other languages, each on a fresh per-user folder.
#
# On an Albanian layout, whose "ë" has a key of its own, "Zoë" must be saved
# as "Zoë" in model.xml: letters come from the system's text input in the
# player's layout, not from the US key in the same place.
# On a German layout, "Jörgen Alexander", then Backspace and "X", must be
# saved as "Jörgen AX": the "ö" is kept, the field stops taking letters at
# the nine the name keeps, and what is typed after that edits the name kept.
#
# Every letter typed is on a key of the layout: xdotool types one that is
# not on a key it maps there for a moment, and a frame slower than that
# moment would read the key without it. Now and then SDL's text input makes
# no text of a key outside ASCII at all: its own log of the events it makes
# (SDL_EVENT_LOGGING) tells, and such a letter is typed again, as a player
# would, up to three times. What the game does with the text it gets is what
# model.xml shows.
#
# Synthetic X input (xdotool); every wait is bounded, as in play-vorlix.sh.
# Set VORLIX_SHOTS to a folder to keep a picture of every state reached.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
own_x_session "$0" "$@"
game_arguments "$@"
bound=180
scratch_folder
keyboard_layouts
export SDL_EVENT_LOGGING=1

# typed_name <folder> <layout> <expected name> <typing>: a first start in the
# keyboard layout whose name prompt gets what the function <typing> types,
# accepted with Return.
typed_name() {
  local folder=$work/$1 expected=$3
  shot_prefix="$1-"
  setxkbmap "$2" || fail "the display takes no layout \"$2\""
  fresh_folders "$folder" "$content"
  cd "$folder/run"
  log="$folder/user/Kestrine/Vorlix/Vorlix.log"
  events="$folder/stderr"
  start_game "$folder/user" 2>"$events"
  to_name_prompt
  "$4"
  # The pointer off the name, for the picture.
  xdotool mousemove --window "$wid" 700 560
  drawn "the name typed"
  shot "name-typed"
  key Return
  wait_for "main menu" in_main_menu
  kill -TERM "$pid"
  wait_end "the game did not end"
  no_sanitizer_report "$events" "$1"
  local model="$folder/user/Kestrine/Vorlix/data/model.xml"
  grep -qF "name=\"$expected\"" "$model" ||
    { grep -o 'name="[^"]*"' "$model"; fail "the profile is not named \"$expected\""; }
  wid=
  echo "saved: $expected"
}

# letter <letter> <keysym>: the key of the letter pressed until SDL made
# text of it.
letter() {
  local before try
  before=$(grep -acF "text='$1')" "$events")
  for try in 1 2 3; do
    key "$2"
    [ "$(grep -acF "text='$1')" "$events")" -gt "$before" ] && return 0
  done
  fail "SDL made no text of the key $2"
}
accents() { xdotool type --delay 80 "Zo"; letter ë ediaeresis; }
long_name() {
  key J
  letter ö odiaeresis
  xdotool type --delay 40 "rgen Alexander"
  drawn "the long name"
  key BackSpace
  key X
}
typed_name accents al "Zoë" accents
typed_name long de "Jörgen AX" long_name
echo "ok"
