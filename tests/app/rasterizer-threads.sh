#!/usr/bin/env bash
# rasterizer-threads.sh <program> <data.content>: the threads Mesa's software
# rasterizer draws the game's frames on, as players run it.
#
# Without LP_NUM_THREADS the first start's 800 x 600 window gets four threads,
# or Mesa's own count, no more than the processors, where there are four or
# fewer. A count the player set is kept.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x-session.sh"
need_display
game_arguments "$@"
bound=180

started() { grep -qF "QalView::Create : Created and initialized view: " "$log" 2>/dev/null; }
# The game's threads that Mesa's software rasterizer named.
rasterizer_threads() { cat /proc/"$pid"/task/*/comm 2>/dev/null | grep -c '^llvmpipe-'; }

# run <LP_NUM_THREADS or "unset"> <threads expected> <what>
run() {
  fresh_run "$content"
  if [ "$1" = unset ]; then
    env -u LP_NUM_THREADS XDG_DATA_HOME="$user" "$program" 2> "$errors" &
  else
    LP_NUM_THREADS=$1 XDG_DATA_HOME="$user" "$program" 2> "$errors" &
  fi
  pid=$!
  wait_for "the view line in the log" started
  local found
  found=$(rasterizer_threads)
  if [ "$2" = "at most" ]; then
    [ "$found" -le "$processors" ] || fail "$3: $found rasterizer threads on $processors processors"
  else
    [ "$found" -eq "$2" ] || fail "$3: $found rasterizer threads, not $2"
  fi
  echo "ok: $3: $found rasterizer threads"
  ends_on_sigterm "$3" "$errors"
  leave_scratch
  trap - EXIT
}

# Where the game may run on four processors or fewer it leaves the count to
# Mesa.
processors=$(nproc)
expected=4
[ "$processors" -le 4 ] && expected="at most"
run unset "$expected" "a first start without LP_NUM_THREADS"
run 2 2 "LP_NUM_THREADS=2 from the player"
