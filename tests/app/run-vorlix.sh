#!/usr/bin/env bash
# run-vorlix.sh <vorlix>: starts the game in a scratch folder with its own
# per-user folder on the X display of the test run, ends it as the system
# would (SIGTERM), and checks that it opened its window, shut down cleanly
# with exit code 0, wrote its start-up and driver lines and left no renderer
# resource alive.
set -u
exe=$1
if [ -z "${DISPLAY:-}" ]; then
  echo "no X display: run the tests under xvfb-run"; exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/user"
cd "$work/run"
log="$work/user/Kestrine/Vorlix/Vorlix.log"

# run_once <seconds at most>: starts the game, lets it open its window and
# run frames, then ends it with SIGTERM; fails unless it exits with 0.
run_once() {
  XDG_DATA_HOME="$work/user" "$exe" &
  local pid=$!
  for _ in $(seq 1 $(( $1 * 2 ))); do
    grep -qF "QalView::Create" "$log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  sleep 1
  kill -TERM "$pid"
  wait "$pid"
  local code=$?
  if [ "$code" -ne 0 ]; then
    echo "exit code $code"; cat "$log" 2>/dev/null; exit 1
  fi
}

# A first run has no per-user folder, so its log lines are lost until the
# model's save at shutdown creates the folder.
run_once 4
if [ ! -f "$work/user/Kestrine/Vorlix/data/model.xml" ]; then
  echo "the first run saved no model.xml"; exit 1
fi
if grep -qF "QalView::Create" "$log" 2>/dev/null; then
  echo "the first run's start-up lines reached a log without a folder"; exit 1
fi

# The second run finds the folder and logs from its start.
run_once 30
for line in "QalView::Create : Created and initialized view: " "Vendor = :" "Renderer = :" "Version = :"; do
  if ! grep -qF "$line" "$log"; then
    echo "no line \"$line\" in the log"; cat "$log"; exit 1
  fi
done
# A clean shutdown leaves no renderer resource behind.
if grep -q "WARNING" "$log"; then
  echo "resources outlived the renderer"; cat "$log"; exit 1
fi
echo "ok"
