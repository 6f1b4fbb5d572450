#!/usr/bin/env bash
# edit-vorlix.sh <program> <data.content>: the level editor as a designer
# meets it, on a fresh per-user folder: a new level is made from the level
# screen and opened in the editor; the current group's button shows its
# caption; a brick placed with Space is saved, then undone with Ctrl+Z and
# saved again, and the level file shows it gone; a level text
# typed far longer than its line stays inside the text dialog's pixels, and
# is saved with the rectangle it is shown in.
#
# Keys and the mouse are synthetic X input (xdotool); each step waits for a
# state of the game (pixels, files, log lines) within a bound. Set
# VORLIX_SHOTS to a folder to keep a picture of every state reached.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
own_x_session "$0" "$@"
game_arguments "$@"
fresh_run "$content"
levels="$data/levels"
bound=180

first_start_as_tess
to_level_screen
click 556 537
wait_for "new level file" eval 'ls "$levels"/*.lvl >/dev/null 2>&1'
level=$(ls "$levels"/*.lvl | head -1)
click 237 537
wait_for "the editor" logged "QalEdit::InitLevel : Done"
# Clear of the panel, so that no button shows its hover look.
point 300 300

# The group bar's first row at 800 x 600: F12, F1 (the new level's group),
# F2, F3, each cell 40 x 15 from x 639, y 25. The current group's cell is
# no blue button, and the thin strokes of its caption lighten the panel's
# dark where they stand.
captioned() { local r g b; read -r r g b < <(mean "$@"); [ "$r" -gt 40 ] && [ "$b" -lt 100 ]; }
wait_for "the other groups' buttons" eval 'blue 642 26 36 12 && blue 722 26 36 12'
blue 682 26 36 12 && fail "the current group's button is drawn as the others"
captioned 692 27 16 10 || fail "the current group's button shows no caption: $(mean 692 27 16 10)"

# Saved, the level shows what the editor holds; each brick is one element.
# "Save" writes the file anew: dated back first, it is new again once saved.
saved() { [ "$(stat -c %Y "$level")" -gt 946684800 ]; }
save_and_count() {
  touch -d @946684800 "$level"
  click_until "the level saved" 762 508 saved
  bricks=$(grep -c "<brick " "$level")
}
# The palette's entry "plain", then Space in the field. The chosen entry
# stands on a blue bar.
click_until "the palette entry chosen" 660 165 blue 680 160 60 10
point 300 300
key space
save_and_count
[ "$bricks" -eq 1 ] || fail "the placed brick was not saved ($bricks bricks)"
# Ctrl held across the frames that see Z.
xdotool keydown ctrl
drawn "Ctrl down"
key z
xdotool keyup ctrl
drawn "Ctrl up"
save_and_count
[ "$bricks" -eq 0 ] || { cat "$level"; fail "Undo left the placed brick ($bricks bricks)"; }
echo "reached: a placed brick undone"

# The text view: the level info dialog, 550 x 170, in the middle of a bare
# page, its title bar blue; the third line has the caret.
key t
wait_for "the text dialog" blue 300 225 200 12
xdotool type --delay 40 "$(printf 'brick wall %.0s' $(seq 1 16))"
drawn "the long line"
shot "long-line"
# Beside the dialog, in its rows, the page is as bare as above it.
bare=$(mean 0 100 800 100)
[ "$(mean 0 215 123 170)" = "$bare" ] || fail "the line runs out of the dialog on the left: $(mean 0 215 123 170)"
[ "$(mean 677 215 123 170)" = "$bare" ] || fail "the line runs out of the dialog on the right: $(mean 677 215 123 170)"
# "Ok", at the page's bottom left, applies the lines.
click_until "the editor again" 150 590 blue 722 26 36 12
save_and_count
grep -q 'string="brick wall brick' "$level" || { cat "$level"; fail "the typed line was not saved"; }
grep -q ' w=0\.0000 ' "$level" && { cat "$level"; fail "a text was saved with no width"; }
grep -q ' h=0\.0000 ' "$level" && { cat "$level"; fail "a text was saved with no height"; }
echo "reached: the long line kept in its box and saved with its rectangle"

kill -TERM "$pid"
wait_end "the game did not end"
[ "$code" -eq 0 ] || fail "exit code $code"
echo "ok"
