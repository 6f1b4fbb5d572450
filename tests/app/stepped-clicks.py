#!/usr/bin/env python3
"""Clicks made while a game stands at a known place in its run.

  stepped-clicks.py PID LOG FROM UNTIL CLICKS BOUND

Stops the game PID (SIGSTOP) and clicks (xdotool, where the pointer is);
then runs the game in steps of about a millisecond of its processor time,
stopped between them, and reads its log LOG at each stop. While the lines
logged since the first click hold one starting with FROM and none starting
with UNTIL, a click is made before the game goes on, CLICKS at most.

A stopped game reads no input and writes no line, so each such click is made
after whatever logged FROM and before whatever logged UNTIL; and as the
steps are measured in the game's own processor time, short beside a stretch
such as a level's load, stops fall within it on a fast machine as on a
loaded one. Prints the number of clicks made after the first, and leaves the
game running freely once they are made or UNTIL is logged. Ends with 1 when
the game ends first or after BOUND seconds.
"""
import os
import signal
import subprocess
import sys
import time

STEP_NS = 1_000_000
# A game that waits (for the display, say) uses no processor time: its step
# ends after this long all the same.
STEP_WAIT = 0.02


def processor_ns(pid):
    """The processor time of the whole process, to the nanosecond: the
    kernel's clock of a process is numbered from its pid."""
    return time.clock_gettime_ns(((~pid) << 3) | 2)


def stopped(pid):
    """Whether every thread of the process has stopped; a process that has
    ended is no longer there to look up."""
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/stat" % (pid, task)) as stat:
                state = stat.read().rsplit(")", 1)[1].split()[0]
        except FileNotFoundError:
            continue
        if state in ("Z", "X"):
            raise ProcessLookupError(pid)
        if state not in ("T", "t"):
            return False
    return True


def logged_lines(path):
    try:
        with open(path, "rb") as log:
            return log.read().decode("utf-8", "replace").splitlines()
    except FileNotFoundError:
        return []


def stop(pid):
    os.kill(pid, signal.SIGSTOP)
    while not stopped(pid):
        time.sleep(0.0001)


def step(pid):
    """Lets the game run for about a step, then stops it again."""
    start = processor_ns(pid)
    begun = time.monotonic()
    os.kill(pid, signal.SIGCONT)
    while processor_ns(pid) - start < STEP_NS and time.monotonic() - begun < STEP_WAIT:
        time.sleep(0.0001)
    stop(pid)


def click():
    subprocess.run(["xdotool", "click", "1"], check=True)


def main():
    pid, log, since, until = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    wanted, bound = int(sys.argv[5]), float(sys.argv[6])
    deadline = time.monotonic() + bound
    clicks = 0
    try:
        stop(pid)
        before = len(logged_lines(log))
        click()
        while clicks < wanted:
            lines = logged_lines(log)[before:]
            if any(line.startswith(until) for line in lines):
                break
            if any(line.startswith(since) for line in lines):
                click()
                clicks += 1
            if time.monotonic() > deadline:
                print("after %g seconds the log holds no line %r" % (bound, until), file=sys.stderr)
                return 1
            step(pid)
    except OSError:
        print("the game ended", file=sys.stderr)
        return 1
    finally:
        try:
            os.kill(pid, signal.SIGCONT)
        except ProcessLookupError:
            pass
    print(clicks)
    return 0


if __name__ == "__main__":
    sys.exit(main())
