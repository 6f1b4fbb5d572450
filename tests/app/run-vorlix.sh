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
XDG_DATA_HOME="$work/user" "$exe" &
pid=$!
log="$work/user/Kestrine/Vorlix/Vorlix.log"
# Let it open its window and run frames (slow under the sanitizers).
for _ in $(seq 1 60); do
  grep -qF "QalView::Create" "$log" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
sleep 1
kill -TERM "$pid"
wait "$pid"
code=$?
if [ "$code" -ne 0 ]; then
  echo "exit code $code"; cat "$log" 2>/dev/null; exit 1
fi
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
