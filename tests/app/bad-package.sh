#!/usr/bin/env bash
# bad-package.sh <program> <data.content>: the game started on a content
# package that is missing, empty or cut short, and on one whose level list
# entry is damaged, each time over a per-user folder that holds a player's
# profile and saved game.
#
# Without a usable package the view cannot be built: the program ends with
# an error that names the package and what is wrong with it, on standard
# error, in the message box and in the log, and leaves every per-user file
# byte for byte as it was. With a damaged level list the game starts; when
# it is ended, the saved game is still the one the player saved.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
# The message box is answered with a key, which goes to the focused window:
# this run takes a display of its own.
own_x_session "$0" "$@"
game_arguments "$@"
scratch_folder
bound=120

# A player's per-user folder: windowed settings, a profile, a saved game.
seed() {
  rm -rf "$user" "$work/run" "$work/before"
  mkdir -p "$work/run"
  player_folder "$files"
  cp -r "$files" "$work/before"
}

# The message box, the only window of a start that failed.
box_shown() { box=$(window_titled 'Initialization Error'); [ -n "$box" ]; }

# wait_shown <what> <check...>: polls the check until it holds; false when
# the program ends first (a start that fails may end before any window).
wait_shown() {
  local what=$1
  shift
  local deadline=$(( SECONDS + bound ))
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$deadline" ] || fail "no $what after $bound seconds"
    sleep 0.2
  done
}

# unusable <case> <expected words>: the package as the case makes it; the
# start fails naming it, and the per-user files are as they were.
unusable() {
  local name=$1 words=$2
  seed
  case "$name" in
    empty) : > "$work/run/data.content" ;;
    cut) head -c "$(( $(stat -c %s "$content") / 2 ))" "$content" > "$work/run/data.content" ;;
  esac
  cd "$work/run"
  XDG_DATA_HOME="$user" "$program" 2> "$work/stderr" &
  pid=$!
  # The box waits for its button; Return presses it.
  if wait_shown "message box" box_shown; then
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --window "$box" Return
  fi
  wait_end "$name: the program did not end"
  pid=
  no_sanitizer_report "$work/stderr" "$name"
  [ "$code" -ne 0 ] || fail "$name: the failed start ended with exit code 0"
  local said="the content package '$work/run/data.content' is $words"
  grep -qF "Initialization Error: " "$work/stderr" || fail "$name: no error on standard error"
  grep -qF "$said" "$work/stderr" || fail "$name: standard error does not say \"$said\""
  grep -qF "GameApplication::Initialize : " "$log" || fail "$name: no line in the log"
  grep -qF "$said" "$log" || fail "$name: the log does not say \"$said\""
  for file in ViewSettings.xml model.xml highscore.score; do
    cmp -s "$work/before/$file" "$files/$file" || fail "$name: $file was saved over: $(cat "$files/$file")"
  done
  [ -z "$(ls "$files" | grep -v -E '^(ViewSettings.xml|model.xml|highscore.score)$')" ] ||
    fail "$name: new per-user files: $(ls "$files")"
  cd "$work"
  echo "ok: $name"
}

unusable missing "missing"
unusable empty "damaged or empty and cannot be read"
unusable cut "damaged or empty and cannot be read"

# The package with its level list damaged: the game starts with an empty
# list, and the saved game of a level the list does not hold stays.
seed
python3 - "$content" "$work/run/data.content" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as source, zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as target:
    for item in source.infolist():
        data = source.read(item.filename)
        if item.filename.lower() == "data/levels.xml":
            data = data[: len(data) // 3]
        target.writestr(item, data)
PY
cd "$work/run"
XDG_DATA_HOME="$user" "$program" 2> "$work/stderr" &
pid=$!
logged_start() { grep -qF "QalView::Create : Created and initialized view: " "$log" 2>/dev/null; }
wait_shown "view line in the log" logged_start || fail "damaged level list: the game ended while starting"
sleep 1
kill -TERM "$pid"
wait "$pid"
code=$?
pid=
[ "$code" -eq 0 ] || fail "damaged level list: exit code $code"
no_sanitizer_report "$work/stderr" "damaged level list"
grep -qF 'lastLevel="data/levels/level03.lvl"' "$files/highscore.score" ||
  fail "damaged level list: the saved game was lost: $(cat "$files/highscore.score")"
grep -qF 'startScore=1234.0000' "$files/highscore.score" ||
  fail "damaged level list: the saved score was lost: $(cat "$files/highscore.score")"
grep -qF 'name="Tess"' "$files/model.xml" || fail "damaged level list: the profile was lost"
echo "ok: damaged level list"
