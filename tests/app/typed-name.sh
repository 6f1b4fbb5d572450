#!/usr/bin/env bash
# typed-name.sh <program> <data.content>: names typed into the first-start
# prompt on a German keyboard layout, each on a fresh per-user folder.
#
# "Zoë" must be saved as "Zoë" in model.xml: letters come from the system's
# text input, and the "ë", which no key of the layout types, arrives whole
# (xdotool types it on a key it maps to it for a moment).
# "Jörgen Alexander", then Backspace and "X", must be saved as "Jörgen AX":
# the "ö" of the layout's own key is kept, the field stops taking letters at
# the nine the name keeps, and what is typed after that edits the name kept.
#
# Synthetic X input (xdotool); every wait is bounded, as in play-vorlix.sh.
# Set VORLIX_SHOTS to a folder to keep a picture of every state reached.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
own_x_session "$0" "$@"
program=$1
content=$2
bound=180
command -v setxkbmap >/dev/null || { echo "setxkbmap is missing (scripts/setup.sh installs it)"; exit 1; }
work=$(mktemp -d)
trap 'setxkbmap us 2>/dev/null; rm -rf "$work"' EXIT
setxkbmap de || { echo "the display takes no German layout"; exit 1; }

# typed_name <folder> <expected name> <typing>: a first start whose name
# prompt gets what the function <typing> types, accepted with Return.
typed_name() {
  local folder=$work/$1 expected=$2
  shot_prefix="$1-"
  fresh_folders "$folder" "$content"
  cd "$folder/run"
  log="$folder/user/Kestrine/Vorlix/Vorlix.log"
  start_game "$folder/user"
  to_name_prompt
  "$3"
  # The pointer off the name, for the picture.
  xdotool mousemove --window "$wid" 700 560
  drawn "the name typed"
  shot "name-typed"
  key Return
  wait_for "main menu" in_main_menu
  kill -TERM "$pid"
  wait_end "the game did not end"
  local model="$folder/user/Kestrine/Vorlix/data/model.xml"
  grep -qF "name=\"$expected\"" "$model" ||
    { grep -o 'name="[^"]*"' "$model"; fail "the profile is not named \"$expected\""; }
  wid=
  echo "saved: $expected"
}

accents() { xdotool type --delay 80 "Zoë"; }
long_name() { xdotool type --delay 40 "Jörgen Alexander"; drawn "the long name"; key BackSpace; key X; }
typed_name accents "Zoë" accents
typed_name long "Jörgen AX" long_name
echo "ok"
