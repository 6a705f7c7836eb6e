#!/bin/sh
# The whole test suite: unit and end-to-end tests in a debug build, again under AddressSanitizer
# and UndefinedBehaviorSanitizer, again for i686 under qemu-i386, then the Windows builds (x86_64
# tested under Wine) and their zip, then each fuzz target for a minute.
set -e
cd "$(dirname "$0")/.."
sh tools/deps.sh --all
cmake --workflow --preset dev
cmake --workflow --preset asan
cmake --workflow --preset linux32
# After dev: the Wine tests drive LogSift.exe with dev's end-to-end binaries.
cmake --workflow --preset win32
cmake --workflow --preset win64
cpack --preset windows
sh tools/fuzz.sh 60
# Reached only when every stage above passed (set -e).
echo "stages: 8 passed, 0 failed"
