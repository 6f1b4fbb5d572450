#!/usr/bin/env bash
# player-files.sh <program> <data.content>: the game started over per-user
# folders whose files a player's own hand (or another program) has bent out
# of shape, one start per case, each ended by SIGTERM once it has shown its
# view. Each time the game writes only in its own folder and only plain
# files of its own, keeps nothing of a refused value, and says so in its log:
#
# - a link in place of the log, to a file elsewhere, and one in place of the
#   lock, to a path that is not there: neither the file nor the path is
#   touched, and plain files take the links' places;
# - a music setting that leaves the data folders ("../", absolute) or holds
#   a NUL character: the default music is saved in its place;
# - a NUL character in a profile's name and in the saved game's level: the
#   profile is dropped, the saved level refused, and the files saved back
#   hold no NUL;
# - a settings file of random bytes: the log quotes them escaped and stays
#   text for grep.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
need_display
game_arguments "$@"
scratch_folder
# Seconds each wait may take at most: generous, for a loaded machine.
bound=180
outside="$work/outside"
default_music="data/sound/music/omd06_16_22.ogg"
mkdir -p "$work/run"
cp "$content" "$work/run/data.content"

# A player's folder (windowed settings, a profile, a saved game) and an empty
# folder outside it.
seed() {
  rm -rf "$user" "$outside"
  mkdir -p "$outside"
  player_folder "$files"
}

# run <case>: one start from the run folder, ended as the system would once
# its view is up; it must end with exit code 0 and no sanitizer report.
run() {
  cd "$work/run"
  XDG_DATA_HOME="$user" "$program" 2> "$work/stderr" &
  pid=$!
  wait_for "$1: the view line in the log" logged "QalView::Create : Created and initialized view: "
  ends_on_sigterm "$1" "$work/stderr"
  cd "$work"
}

# has_nul <file>: the file holds a NUL byte.
has_nul() { [ "$(tr -d '\000' < "$1" | wc -c)" -ne "$(wc -c < "$1")" ]; }
plain_file() { [ -f "$1" ] && [ ! -L "$1" ]; }

seed
printf 'the player'"'"'s notes\n' > "$outside/notes.txt"
cp "$outside/notes.txt" "$work/notes-before"
ln -s "$outside/notes.txt" "$log"
run "a linked log"
cmp -s "$outside/notes.txt" "$work/notes-before" ||
  fail "a linked log: the file it named was written over ($(wc -c < "$outside/notes.txt") bytes)"
plain_file "$log" || fail "a linked log: the log is no plain file"
logged "Log : '$log' was a link; a plain file of its own took its place" || fail "a linked log: no line says so"
echo "ok: a linked log"

seed
ln -s "$outside/missing.lock" "$folder/Vorlix.lock"
run "a linked lock"
[ -e "$outside/missing.lock" ] && fail "a linked lock: the path it named was made"
plain_file "$folder/Vorlix.lock" || fail "a linked lock: the lock is no plain file"
logged "GameApplication::Initialize : '$folder/Vorlix.lock' was a link; a plain file of its own took its place" ||
  fail "a linked lock: no line says so"
echo "ok: a linked lock"

# music_refused <case> <music, with printf's backslash escapes> <log line>
music_refused() {
  seed
  printf '<xml><view width=800 height=600 fullscreen=0 aaSamples=0 music="%b" /></xml>' "$2" > "$files/ViewSettings.xml"
  run "$1"
  logged "$3" || fail "$1: the log does not say \"$3\""
  has_nul "$files/ViewSettings.xml" && fail "$1: the settings were saved with a NUL"
  grep -qF "music=\"$default_music\"" "$files/ViewSettings.xml" ||
    fail "$1: the default music was not saved: $(cat -v "$files/ViewSettings.xml")"
  echo "ok: $1"
}
settings="$files/ViewSettings.xml"
music_refused "a music name with parent steps" "../../../../../etc/passwd" \
  "QalView::ReadAll : Refused the music '../../../../../etc/passwd' of '$settings'; the default music plays"
music_refused "a music name with a NUL" "$default_music\\000.txt" \
  "XMLSerializable::LoadUserFile : 'music' of 'view' in '$settings' holds a NUL character; the default is kept"

seed
printf '<xml>\n   <Model>\n      <profiles>\n         <profile level=1.0000  name="Al\000ice" />\n         <profile level=2.0000  name="Tess" />\n      </profiles>\n   </Model>\n</xml>\n' \
  > "$files/model.xml"
run "a profile name with a NUL"
logged "XMLSerializable::LoadUserFile : An entry 'profile' of 'profiles' in '$files/model.xml' holds a NUL character and is dropped" ||
  fail "a profile name with a NUL: no line says so"
has_nul "$files/model.xml" && fail "a profile name with a NUL: model.xml was saved with a NUL"
grep -qF 'name="Tess"' "$files/model.xml" || fail "a profile name with a NUL: the other profile was lost: $(cat "$files/model.xml")"
grep -qF 'Al' "$files/model.xml" && fail "a profile name with a NUL: the profile was kept: $(cat -v "$files/model.xml")"
echo "ok: a profile name with a NUL"

seed
printf '<xml>\n   <highscore difficulty=1.5000  lastLevel="data/levels/level03.lvl\000"  playerName="your name"  startLifes=4.0000  startScore=1234.0000 >\n      <sessions>\n         <session alias="Tess"  totalScore=5000.0000 />\n      </sessions>\n   </highscore>\n</xml>\n' \
  > "$files/highscore.score"
run "a saved level with a NUL"
logged "XMLSerializable::LoadUserFile : 'lastLevel' of 'highscore' in '$files/highscore.score' holds a NUL character; the default is kept" ||
  fail "a saved level with a NUL: no line says so"
has_nul "$files/highscore.score" && fail "a saved level with a NUL: highscore.score was saved with a NUL"
grep -qF 'level03' "$files/highscore.score" &&
  fail "a saved level with a NUL: the level was kept: $(cat -v "$files/highscore.score")"
grep -qF 'alias="Tess"' "$files/highscore.score" || fail "a saved level with a NUL: the hall of fame was lost"
echo "ok: a saved level with a NUL"

# Every byte value once but the quote and NUL, in an order fixed by the seed,
# as a quoted name where the settings need "=": the log quotes the name.
seed
python3 - "$files/ViewSettings.xml" <<'PY'
import random, sys
garbage = [b for b in range(256) if b not in (0, ord('"'))]
random.Random(40).shuffle(garbage)
with open(sys.argv[1], "wb") as out:
    out.write(b'<xml><view width "' + bytes(garbage) + b'" /></xml>')
PY
cp "$files/ViewSettings.xml" "$work/garbage"
run "a settings file of random bytes"
LC_ALL=C.UTF-8 grep '' "$log" > "$work/grep" 2>&1
grep -qi 'binary file' "$work/grep" && fail "a settings file of random bytes: grep calls the log binary"
LC_ALL=C.UTF-8 grep -q 'QalView::Create : Created and initialized view: ' "$log" ||
  fail "a settings file of random bytes: grep does not find the view line"
grep -qF 'ViewSettings.xml.bad' "$log" || fail "a settings file of random bytes: the file was not set aside"
# The log is UTF-8 with no control character but the tab, the line feed and
# the carriage return before it, and it quotes the name with each control
# character (but the tab and line feed) and each byte that is not UTF-8 as
# \xHH.
python3 - "$log" "$work/garbage" <<'PY' || fail "a settings file of random bytes: the log does not quote the name escaped"
import codecs, sys
text = open(sys.argv[1], "rb").read().decode("utf-8")
if any((ord(c) < 32 and c not in "\t\n\r") or c == "\x7f" for c in text):
    sys.exit("a control character in the log")
name = open(sys.argv[2], "rb").read().split(b'"')[1]
codecs.register_error("hex", lambda e: ("".join("\\x%02x" % b for b in e.object[e.start:e.end]), e.end))
quoted = "".join("\\x%02x" % ord(c) if (ord(c) < 32 and c not in "\t\n") or c == "\x7f" else c
                 for c in name.decode("utf-8", errors="hex"))
if quoted not in text:
    sys.exit("the name is not in the log as " + ascii(quoted))
PY
echo "ok: a settings file of random bytes"
