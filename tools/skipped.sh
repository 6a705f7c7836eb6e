#!/bin/sh
# Lists the tests that a ctest run of a build skipped, one "name: reason" line each, from the
# run's full log: GoogleTest's own skips too, which ctest counts as passed when one test runs a binary.
# Usage: sh tools/skipped.sh BUILD_DIR; exit code 1 when the build holds no record of a test run.
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || { echo "skipped.sh: $log: no test run recorded" >&2; exit 1; }
# A skip prints "file:line: Skipped", the reason, then "[  SKIPPED ] Name (N ms)"; the
# closing list repeats the name alone, without the time.
tr -d '\r' <"$log" | awk '
  /: Skipped$/ { open = 1; reason = ""; next }
  open && /^\[  SKIPPED \] [^ ]+ \(/ {
    if (!seen[$4]++) print $4 ": " (reason == "" ? "(no reason given)" : reason)
    open = 0; next
  }
  open && reason == "" && NF > 0 { reason = $0 }
'
