#!/usr/bin/env bash
# late-start.sh <seconds> <command...>: runs the command after a pause, in
# this same process, as a start on a heavily loaded machine would look.
sleep "$1"
shift
exec "$@"
