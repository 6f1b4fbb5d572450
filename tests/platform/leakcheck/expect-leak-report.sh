#!/usr/bin/env bash
# expect-leak-report.sh <program> leak|held: runs the leak check program
# under the sanitizer settings of the test run. "leak" must end non-zero with
# a report of exactly the object the program dropped (48 bytes in one
# allocation, made by MakeTheObject): neither hidden by the settings nor
# joined by a leak of a system library they let through. "held" must end
# with 0 and no report.
set -u
program=$1
mode=$2
output=$("$program" "$mode" 2>&1)
code=$?
echo "$output"
if ! grep -qF "window made" <<<"$output"; then
  echo "FAIL: the program did not get as far as dropping its object"; exit 1
fi
if grep -qF "Tracer caught signal" <<<"$output"; then
  echo "FAIL: the leak checker crashed"; exit 1
fi
case $mode in
  leak)
    [ "$code" -ne 0 ] || { echo "FAIL: exit code 0 despite the dropped object"; exit 1; }
    grep -qF "ERROR: LeakSanitizer: detected memory leaks" <<<"$output" || { echo "FAIL: no leak report"; exit 1; }
    grep -qE " in (\(anonymous namespace\)::)?MakeTheObject( |\(|$)" <<<"$output" ||
      { echo "FAIL: the report does not name the allocation"; exit 1; }
    grep -qF "SUMMARY: AddressSanitizer: 48 byte(s) leaked in 1 allocation(s)." <<<"$output" ||
      { echo "FAIL: the report holds more than the dropped object"; exit 1; }
    ;;
  held)
    [ "$code" -eq 0 ] || { echo "FAIL: exit code $code"; exit 1; }
    if grep -qF "LeakSanitizer" <<<"$output"; then
      echo "FAIL: a leak was reported with nothing dropped"; exit 1
    fi
    ;;
  *)
    echo "usage: expect-leak-report.sh <program> leak|held"; exit 2 ;;
esac
echo "ok"
