#!/usr/bin/env bash
# run-vorlix.sh <command...>: starts the game (its program, or a wrapper that
# execs it) in a scratch folder holding the package $VORLIX_CONTENT (when
# set) with its own per-user folder on the X display
# of the test run, ends it as the system would (SIGTERM), and checks that it
# opened its window, shut down cleanly with exit code 0, wrote its start-up
# and driver lines and left no renderer resource alive.
#
# Every wait is for a state of the game, with a generous bound, never for a
# fixed time: on a loaded machine the start can take many times as long.
set -u
game=("$@")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
need_display
scratch_folder
mkdir -p "$work/run" "$user"
# The game's data: without its menu files the program cannot start.
if [ -n "${VORLIX_CONTENT:-}" ]; then
  cp "$VORLIX_CONTENT" "$work/run/data.content"
fi
cd "$work/run"
# Seconds each wait may take at most before the test fails.
bound=120

logged_start() { grep -qF "QalView::Create" "$log" 2>/dev/null; }

# wait_on <pid> <what> <check...>: polls the check until it holds; fails the
# test when the game ends first (with its exit code) or the bound passes.
wait_on() {
  local pid=$1 what=$2
  shift 2
  local deadline=$(( SECONDS + bound ))
  until "$@"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      echo "the game ended (exit code $?) while waiting for $what"; cat "$log" 2>/dev/null; exit 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      kill -KILL "$pid" 2>/dev/null
      echo "no $what after $bound seconds"; cat "$log" 2>/dev/null; exit 1
    fi
    sleep 0.1
  done
}

# stop <pid>: ends the game with SIGTERM; fails unless it exits with 0.
stop() {
  kill -TERM "$1"
  wait "$1"
  local code=$?
  if [ "$code" -ne 0 ]; then
    echo "exit code $code"; cat "$log" 2>/dev/null; exit 1
  fi
}

# A first run has no per-user folder; the game makes it before its first log
# line, so the log tells how far it got. It is ended as soon as it takes
# SIGTERM, so the quit is waiting while it starts; it still opens its window,
# logs it and saves on the way out.
XDG_DATA_HOME="$work/user" "${game[@]}" &
pid=$!
wait_on "$pid" "SIGTERM handler" takes_sigterm "$pid"
stop "$pid"
if [ ! -f "$work/user/Kestrine/Vorlix/data/model.xml" ]; then
  echo "the first run saved no model.xml"; exit 1
fi
if ! logged_start; then
  echo "the first run's start-up lines are missing from its log"; cat "$log" 2>/dev/null; exit 1
fi

# The second run finds the folder and logs from its start. Once its window
# is made it runs frames for a moment; the checks hold whether or not the
# quit finds it still starting.
XDG_DATA_HOME="$work/user" "${game[@]}" &
pid=$!
wait_on "$pid" "SIGTERM handler" takes_sigterm "$pid"
wait_on "$pid" "view line in the log" logged_start
sleep 1
stop "$pid"
for line in "QalView::Create : Created and initialized view: " "Vendor = :" "Renderer = :" "Version = :"; do
  if ! grep -qF "$line" "$log"; then
    echo "no line \"$line\" in the log"; cat "$log"; exit 1
  fi
done
# The start-up logs what it did in this system's own terms: each extension
# list once, in one line, and no call of another system.
if [ "$(grep -c '^Extension strings: GL_' "$log")" -ne 1 ]; then
  echo "the extensions are not logged once in one line"; cat "$log"; exit 1
fi
if grep -qE '^(GL|GLX|WGL)_[A-Za-z0-9_]+'$'\r''?$' "$log"; then
  echo "an extension is logged on a line of its own"; cat "$log"; exit 1
fi
for text in "ChangeDisplaySettings" "CDS_FULLSCREEN" "wglCreateContext" "wglMakeCurrent" "WGl Extension"; do
  if grep -qF "$text" "$log"; then
    echo "the log names \"$text\", which this program never calls"; cat "$log"; exit 1
  fi
done
# A clean shutdown leaves no renderer resource behind.
if grep -q "WARNING" "$log"; then
  echo "resources outlived the renderer"; cat "$log"; exit 1
fi
# A log that cannot be written (here its folder refuses new files) sends
# its lines to standard error instead of losing them.
mkdir -p "$work/blocked/Kestrine/Vorlix"
chmod a-w "$work/blocked/Kestrine/Vorlix"
XDG_DATA_HOME="$work/blocked" "${as_player[@]}" "${game[@]}" 2>"$work/stderr" &
pid=$!
wait_on "$pid" "SIGTERM handler" takes_sigterm "$pid"
wait_on "$pid" "view line on standard error" grep -qF "QalView::Create : Created and initialized view: " "$work/stderr"
stop "$pid"
if ! grep -qF "Could not open '$work/blocked/Kestrine/Vorlix/Vorlix.log'" "$work/stderr"; then
  echo "standard error does not say why the log is there"; cat "$work/stderr"; exit 1
fi
echo "ok"
