#!/usr/bin/env bash
# run-vorlix.sh <vorlix>: starts the game in a scratch folder with its own
# per-user folder, ends it as the system would (SIGTERM), and checks that it
# shut down cleanly with exit code 0 and wrote its log.
set -u
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/user"
cd "$work/run"
XDG_DATA_HOME="$work/user" "$exe" &
pid=$!
sleep 2
kill -TERM "$pid"
wait "$pid"
code=$?
log="$work/user/Kestrine/Vorlix/Vorlix.log"
if [ "$code" -ne 0 ]; then
  echo "exit code $code"; cat "$log" 2>/dev/null; exit 1
fi
if ! grep -q "GameApplication::Initialize" "$log"; then
  echo "no start-up line in the log"; cat "$log" 2>/dev/null; exit 1
fi
if ! grep -q "GameApplication::Terminate" "$log"; then
  echo "no shutdown line in the log"; cat "$log"; exit 1
fi
echo "ok"
