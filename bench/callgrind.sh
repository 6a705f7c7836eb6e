#!/usr/bin/env bash
# Counts the instructions LogSift runs on each 64 MiB benchmark log, beside wc -l's, with callgrind.
# Usage: bench/callgrind.sh [path/to/LogSift]; prints a table, judges nothing, exits 0.
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-build/release/LogSift}
data=${BENCH_DATA:-$here/data}

if [ ! -x "$bin" ]; then
  echo "callgrind.sh: no LogSift at '$bin'; build it, or pass its path" >&2
  exit 2
fi
if ! command -v valgrind >/dev/null; then
  echo "callgrind.sh: valgrind is missing (Debian package 'valgrind')" >&2
  exit 2
fi
export LC_ALL=C
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mapfile -t logs < <(python3 "$here/gen_logs.py" "$data" | grep -e '-64m\.')

# Count CMD...: runs CMD under callgrind with stdout to $tmp/stdout; sets ir (the instructions
# it collected, user space only) and rc.
Count() {
  valgrind --tool=callgrind --callgrind-out-file="$tmp/callgrind.out" "$@" \
    >"$tmp/stdout" 2>"$tmp/valgrind"
  rc=$?
  ir=$(sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$tmp/valgrind")
}

printf '%-22s %8s %14s %7s %5s %14s %7s\n' log MiB LogSift_Ir Ir/B out wc_Ir xwc
for log in "${logs[@]}"; do
  Count "$bin" "$log"
  ls_ir=${ir:-0}
  out=$(wc -l <"$tmp/stdout")
  [ "$rc" != 0 ] && out="$out!$rc"  # a non-zero exit code shows beside the line count
  Count wc -l "$log"
  awk -v name="$(basename "${log%%.*}")" -v bytes="$(stat -c %s "$log")" -v ls="$ls_ir" \
    -v out="$out" -v wc="${ir:-0}" 'BEGIN {
      printf "%-22s %8.1f %14.0f %7.2f %5s %14.0f %7.2f\n",
        name, bytes / 1048576, ls, ls / bytes, out, wc, (wc > 0 ? ls / wc : 0) }'
done
echo "Instructions in user space (callgrind's Collected); LogSift's repeat exactly on one machine."
exit 0
