#!/usr/bin/env bash
# pad-motion.sh <program> <data.content> [tries]: the pad follows every
# motion of the mouse while level 1's intro is up, on a busy machine.
#
# A newcomer starts level 1 on a fresh per-user folder. While the intro
# stays up the pointer is moved hard to the left, which takes the pad to the
# field's left wall, then 160 pixels to the right (a fifth of the 800-pixel
# window, so a fifth of the field's width): the pad must stand at the wall
# after the first and have moved the same distance to the right after the
# second, each of the tries. Busy loops, one per processor, keep every
# processor loaded meanwhile, so that the game's frames are cut short and
# motion comes at any moment of a frame: between the game's read of the
# pointer and its putting the pointer back at the window's centre, once,
# motion was lost in about one try in ten.
#
# Synthetic X input (xdotool); each step waits for frames drawn after its
# input (see x-session.sh), and the pad's place is read back from the
# window's pixels.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
own_x_session "$0" "$@"
game_arguments "$@"
tries=${case:-30}
fresh_run "$content"
bound=180

busy=()
at_exit() { [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null; }

# The intro's title bar ("Foundations"), light blue over the dark field.
intro_shown() { light 100 58 150 16; }
# The middle of the pad's light bar, in window columns, in the row that
# crosses it below the ball.
pad_middle() { python3 "$here/xprobe.py" "$wid" middle 100 535 480 1 200; }
# A fifth of the field's width is this many columns at the pad's row, seen
# in the level's perspective.
fifth=98

first_start_as_tess
to_level_screen
click 190 125
wait_for "the level playing" pointer_at 400 300
intro_shown || fail "the level's intro is not shown"

for i in $(seq "$(nproc)"); do
  ( while :; do :; done ) &
  busy+=($!)
done
wall=
for try in $(seq 1 "$tries"); do
  xdotool mousemove --window "$wid" 0 300
  drawn "pointer to the left ($try)"
  at=$(pad_middle)
  [ "$at" -gt 0 ] || fail "no pad on the window ($try)"
  wall=${wall:-$at}
  [ "$at" -eq "$wall" ] || fail "the pad stands at $at after the motion to the left, not at the wall, $wall ($try)"
  xdotool mousemove --window "$wid" 560 300
  drawn "pointer 160 to the right ($try)"
  moved=$(( $(pad_middle) - wall ))
  [ "$moved" -ge $(( fifth - 2 )) ] && [ "$moved" -le $(( fifth + 2 )) ] ||
    fail "the pad moved $moved columns for a motion of 160 pixels, not $fifth ($try)"
done
at_exit
busy=()
intro_shown || fail "the intro closed while the pointer moved"
echo "the pad followed $tries motions each way"

kill -TERM "$pid"
wait_end "the game did not end"
echo "ok"
