#!/bin/sh
# The whole test suite: unit and end-to-end tests in a debug build, again under AddressSanitizer
# and UndefinedBehaviorSanitizer, again for i686 under qemu-i386, then the Windows builds (both
# tested under Wine) and their zip, then each fuzz target for a minute. Every stage runs, even
# after one fails; the end lists what each skipped in this run and why, and which stages failed.
cd "$(dirname "$0")/.." || exit 1
logs=build/logs
mkdir -p "$logs" || exit 1
passed=0
failed=""
skipped=""

# Runs one stage, its output shown and kept in build/logs/NAME.log. A stage passes when its
# command succeeds and its log shows the work was done (CHECK: a pattern that must appear, or '').
stage() {
  name=$1 check=$2
  shift 2
  log=$logs/$name.log
  echo "== $name: $*"
  start=$(date +%s)
  { "$@" 2>&1; echo $? >"$log.rc"; } | tee "$log"
  rc=$(cat "$log.rc")
  took=$(($(date +%s) - start))
  if [ "$rc" = 0 ] && { [ -z "$check" ] || grep -q -E "$check" "$log"; }; then
    passed=$((passed + 1))
    echo "== $name: passed in ${took} s"
  else
    [ "$rc" = 0 ] && rc="0, but its log lacks /$check/"
    failed="$failed
  $name (exit $rc): $log"
    echo "== $name: FAILED in ${took} s (exit $rc), log in $log"
  fi
}

# A ctest stage must have run at least one test, and names what it skipped in this run. ctest's
# record of the last run goes first: after a failed build it would list an earlier run's skips.
tests_ran='tests passed, [0-9]+ tests? failed out of [1-9]'
ctest_stage() {
  rm -f "build/$1/Testing/Temporary/LastTest.log"
  stage "$1" "$tests_ran" cmake --workflow --preset "$1"
  if ! list=$(sh tools/skipped.sh "build/$1" 2>/dev/null); then
    skipped="$skipped
$1: unknown, its tests did not run"
  elif [ -n "$list" ]; then
    skipped="$skipped
$1:
$(echo "$list" | sed 's/^/  /')"
  fi
}

# The zip as README.txt describes it: one folder holding the admin's text and both exes.
zip_layout() {
  cpack --preset windows || return
  listing=$(cmake -E tar tf build/LogSift-windows.zip) || return
  for want in README.txt win64/LogSift.exe win32/LogSift.exe; do
    echo "$listing" | grep -q -x "LogSift-windows/$want" && continue
    echo "the zip lacks LogSift-windows/$want"
    return 1
  done
  echo "the zip holds LogSift-windows/ with README.txt, win64/LogSift.exe, win32/LogSift.exe"
}

# Without the packages nothing below can run.
stage deps '' sh tools/deps.sh --all
if [ -n "$failed" ]; then
  echo "stages: 0 passed, 1 failed: deps, log in $logs/deps.log"
  exit 1
fi
ctest_stage dev
ctest_stage asan
ctest_stage linux32
# After dev: the Wine tests drive LogSift.exe with dev's end-to-end binaries.
ctest_stage win32
ctest_stage win64
stage zip 'LogSift-windows\.zip generated' zip_layout
stage fuzz '^stat::number_of_executed_units: [1-9]' sh tools/fuzz.sh 60

echo
if [ -n "$skipped" ]; then
  echo "skipped, and why:$skipped"
else
  echo "skipped: none"
fi
count=$(echo "$failed" | grep -c .)
if [ "$count" -gt 0 ]; then
  echo "failed stages, with their logs:$failed"
fi
echo "stages: $passed passed, $count failed"
[ "$count" -eq 0 ]
