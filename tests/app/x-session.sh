# x-session.sh, sourced by the scripted runs of the game: the helpers every
# run on an X display shares. Each wait has a bound ($bound, seconds, set by
# the script); none is a guessed time.
#
# Before sourcing a script sets $here (its own folder); the session helpers
# then use $pid (the game), $wid (its window, once found), $log (its log)
# and, optionally, $shot_prefix (put before each picture's name).

# take_own_display "$0" "$@": synthetic keys go to whichever window has the
# focus, and other tests open windows on the shared display: the script runs
# again on a virtual display of its own.
take_own_display() {
  if [ -z "${VORLIX_OWN_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    VORLIX_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$@"
  fi
}

# own_x_session "$0" "$@": a display of its own (see take_own_display) and
# the tools the session drives it with.
own_x_session() {
  take_own_display "$@"
  need_display
  need_xdotool
}

# $as_player: the command prefix that runs a program without the rights by
# which root passes by a file's mode, so that mode 000 and a folder that
# cannot be written stop it as they stop a player; empty for a user.
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  as_player=(setpriv --bounding-set=-dac_override,-dac_read_search)
fi

# game_arguments <program> <data.content> [case]: $program, $content and
# $case from the script's arguments; the script ends when there is no
# package.
game_arguments() {
  program=$1
  content=$2
  case=${3:-}
  [ -s "$content" ] || { echo "no content package $content"; exit 1; }
}

need_display() {
  if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: run the tests under xvfb-run"; exit 1
  fi
}

need_xdotool() {
  if ! command -v xdotool >/dev/null; then
    echo "xdotool is missing (scripts/setup.sh installs it)"; exit 1
  fi
}

# windowed_settings <data folder>: the first-start settings ask for
# fullscreen with two samples; these fit the virtual display.
windowed_settings() {
  mkdir -p "$1"
  echo '<xml><view width=800 height=600 fullscreen=0 aaSamples=0 /></xml>' > "$1/ViewSettings.xml"
}

# fresh_folders <work> <data.content>: a run folder holding the package and a
# per-user folder holding only windowed settings.
fresh_folders() {
  mkdir -p "$1/run"
  cp "$2" "$1/run/data.content"
  windowed_settings "$1/user/Kestrine/Vorlix/data"
}

# scratch_folder: $work, a scratch folder removed at exit, and the names of
# the per-user folder there: $user (the XDG_DATA_HOME), $folder, its data
# $files (also $data) and its log $log; the game's standard error goes to
# $errors. At exit the game ($pid) is killed, then the script's own at_exit
# runs when it has one, and the modes a case took away are given back so that
# everything can be removed.
scratch_folder() {
  work=$(mktemp -d)
  trap leave_scratch EXIT
  user="$work/user"
  folder="$user/Kestrine/Vorlix"
  files="$folder/data"
  data=$files
  log="$folder/Vorlix.log"
  errors="$work/stderr"
}
leave_scratch() {
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
  if declare -F at_exit >/dev/null; then at_exit; fi
  chmod -R u+rwx "$work" 2>/dev/null
  rm -rf "$work"
}

# keyboard_layouts: the script sets layouts on its display with setxkbmap;
# "us" is put back at exit.
keyboard_layouts() {
  command -v setxkbmap >/dev/null || { echo "setxkbmap is missing (scripts/setup.sh installs it)"; exit 1; }
  at_exit() { setxkbmap us 2>/dev/null; }
}

# fresh_run <data.content>: fresh folders (see fresh_folders) in a scratch
# folder (see scratch_folder), and the script goes on in the run folder.
fresh_run() {
  scratch_folder
  fresh_folders "$work" "$1"
  cd "$work/run"
}

# player_folder <data folder>: a player's per-user files: windowed settings,
# a profile and a saved game.
player_folder() {
  windowed_settings "$1"
  printf '<xml>\n   <Model>\n      <profiles>\n         <profile level=2.0000  name="Tess" />\n      </profiles>\n   </Model>\n</xml>\n' \
    > "$1/model.xml"
  printf '<xml>\n   <highscore difficulty=1.5000  lastLevel="data/levels/level03.lvl"  playerName="your name"  startLifes=4.0000  startScore=1234.0000 >\n      <sessions>\n         <session alias="Tess"  totalScore=5000.0000 />\n      </sessions>\n   </highscore>\n</xml>\n' \
    > "$1/highscore.score"
}

# takes_sigterm <pid>: the game itself (not the shell's copy that starts it,
# which has the shell's handlers until the exec) turns SIGTERM into a quit
# message. Before that, SIGTERM would simply kill it.
session_shell=$(readlink "/proc/$$/exe")
takes_sigterm() {
  local image
  image=$(readlink "/proc/$1/exe" 2>/dev/null) || return 1
  [ "$image" != "$session_shell" ] || return 1
  local mask
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null)
  # Bit 14 of the caught-signal mask is signal 15, SIGTERM.
  [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}

# no_sanitizer_report <file> <what>: a run whose standard error went to the
# file left no sanitizer report there. A way out that ends non-zero anyway
# (the initialization error) could not tell one by its exit code.
sanitizer_report='ERROR: (Address|Leak)Sanitizer|runtime error:'
no_sanitizer_report() {
  if grep -qE "$sanitizer_report" "$1" 2>/dev/null; then
    grep -E -A12 "$sanitizer_report" "$1"
    fail "$2: a sanitizer report on standard error"
  fi
}

# What follows drives one running game: $pid, $wid, $log.

# fail <what>: says what failed, with the game's standard error, the
# per-user folder and the log, and ends the script.
fail() {
  echo "$*"
  [ -n "${wid:-}" ] && shot failed
  if [ -s "${errors:-}" ]; then
    echo "--- standard error"; grep -v '^Extension strings\|^Window system extension' "$errors" | tail -n 60
  fi
  [ -d "${folder:-}" ] && { echo "--- the per-user folder"; ls -la "$folder"; }
  echo "--- log"; cat -v "$log" 2>/dev/null
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
  exit 1
}

# Set VORLIX_SHOTS to a folder to keep a picture of every state reached.
shot() {
  [ -n "${wid:-}" ] || return 0
  if [ -n "${VORLIX_SHOTS:-}" ]; then
    mkdir -p "$VORLIX_SHOTS"
    python3 "$here/xprobe.py" "$wid" save "$VORLIX_SHOTS/${shot_prefix:-}$1.png" || true
  fi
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

# The mean colour of a window rectangle (x y w h, from the top-left).
mean() { python3 "$here/xprobe.py" "$wid" mean "$@"; }
# lit x y w h least: the shape of the near-white pixels there (text);
# differ a b: two such shapes tell another text, not a glint behind it.
lit() { python3 "$here/xprobe.py" "$wid" lit "$@"; }
differ() { python3 "$here/xprobe.py" differ "$1" "$2" 4; }
# dark x y w h: the menu's navy panels (and black); light: the sky.
dark() { local r g b; read -r r g b < <(mean "$@"); [ "$r" -lt 60 ] && [ "$g" -lt 70 ] && [ "$b" -lt 110 ]; }
light() { local r g b; read -r r g b < <(mean "$@"); [ "$b" -gt 150 ]; }
# blue x y w h: the editor's buttons and the bar of a chosen list entry.
blue() { local r g b; read -r r g b < <(mean "$@"); [ "$b" -gt 100 ] && [ "$b" -gt $(( r + 50 )) ]; }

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

# double_click [x y]: two clicks 90 ms apart, as a player's double click, at
# x y or where the pointer is.
double_click() {
  if [ $# -eq 2 ]; then
    xdotool mousemove --window "$wid" "$1" "$2"
    drawn "pointer to $1 $2"
  fi
  xdotool click --repeat 2 --delay 90 1
}

# Where the pointer stays after being put at (100, 100): the window centre
# while the playing view has the mouse, (100, 100) while the menu has it.
pointer_at() {
  xdotool mousemove --window "$wid" 100 100
  drawn "pointer to 100 100"
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ]
}
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] || { xdotool windowfocus "$wid" 2>/dev/null; false; }; }
# Windows are found by the name they store, read through libX11 (xprobe.py
# find): under a UTF-8 locale the name may be stored only as UTF8_STRING,
# which xdotool's name search does not match.
window_titled() { python3 "$here/xprobe.py" find "$@" 2>/dev/null | head -1; }
window_shown() { wid=$(window_titled Vorlix "$pid"); [ -n "$wid" ]; }
logged() { grep -qF "$1" "$log" 2>/dev/null; }

# start_game <user folder>: starts the game from the current folder and waits
# until its window is shown and has the input focus.
start_game() {
  XDG_DATA_HOME="$1" "$program" &
  pid=$!
  wait_for "view line in the log" logged "QalView::Create : Created and initialized view: "
  wait_for "window" window_shown
  wait_for "input focus" focused
}

# The splash waits for a key; the prompt is a panel with a dark name field
# over the sky. The main menu's panel reaches below the prompt.
to_name_prompt() {
  key space
  wait_for "name prompt" eval 'dark 250 298 300 20 && light 270 430 260 50'
}
in_main_menu() { dark 270 430 260 50; }
# first_start_as_tess: starts the game on its first start (see start_game),
# names the player "Tess" and waits for the main menu.
first_start_as_tess() {
  start_game "$work/user"
  to_name_prompt
  for letter in T e s s; do key "$letter"; done
  key Return
  wait_for "main menu" in_main_menu
}
# to_level_screen: from the main menu, "Start game" opens the level screen.
to_level_screen() {
  click 404 259
  wait_for "level screen" dark 130 465 70 60
}

# The level's start may still hold the input: Escape again until the menu
# has the pointer.
menu_after_escape() { pointer_at 100 100 || { key Escape; pointer_at 100 100; }; }

# The level editor reads the mouse in relative mode: each frame the game
# takes the motion from the window's centre and puts the pointer back there.
# point x y: its own pointer is driven to the top-left corner, where it
# stops, then moved by the motion that takes it to x y (the window is
# 800 x 600).
home() { for i in 1 2; do xdotool mousemove --window "$wid" 0 0; drawn "pointer home"; done; }
point() {
  home
  local x=$1 y=$2 dx dy
  while [ "$x" -gt 0 ] || [ "$y" -gt 0 ]; do
    dx=$(( x > 300 ? 300 : x )); dy=$(( y > 250 ? 250 : y ))
    xdotool mousemove --window "$wid" $(( 400 + dx )) $(( 300 + dy ))
    drawn "pointer motion"
    drawn "pointer back at the centre"
    x=$(( x - dx )); y=$(( y - dy ))
  done
}
# point_until x y: point, made again (eight times at most) until the
# pointer's white arrow shows with its tip at x y.
pointer_tip_at() {
  local r g b
  read -r r g b < <(mean $(( $1 + 1 )) $(( $2 + 5 )) 3 4)
  [ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ]
}
point_until() {
  local tries
  for tries in 1 2 3 4 5 6 7 8; do
    point "$1" "$2"
    pointer_tip_at "$1" "$2" && return 0
  done
  fail "the pointer did not reach $1 $2 after eight tries"
}
# A press in one frame and its release in the next, as a hand makes it.
edit_click() { point "$1" "$2"; xdotool mousedown 1; drawn "press"; xdotool mouseup 1; drawn "click"; }
# click_until <what> <x> <y> <check...>: the relayed motion may land a pixel
# or a frame off on a loaded machine: the click is made again (eight times
# at most) until the check holds.
click_until() {
  local what=$1 x=$2 y=$3 tries
  shift 3
  for tries in 1 2 3 4 5 6 7 8; do
    edit_click "$x" "$y"
    if "$@"; then echo "reached: $what"; shot "$(echo "$what" | tr ' ' '-')"; return 0; fi
  done
  fail "no $what after eight clicks"
}

# ends_on_sigterm <what> <stderr file>: SIGTERM once the game takes it; it
# must end with exit code 0 and leave no sanitizer report.
ends_on_sigterm() {
  wait_for "$1: the SIGTERM handler" takes_sigterm "$pid"
  kill -TERM "$pid"
  wait_end "$1: the game did not end"
  pid=
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
  no_sanitizer_report "$2" "$1"
}

# wait_end <what>: waits for the game to end; its exit code goes to $code.
wait_end() {
  local deadline=$(( SECONDS + bound ))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$1"
    sleep 0.2
  done
  wait "$pid"
  code=$?
}
