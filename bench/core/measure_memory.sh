#!/usr/bin/env bash
# Peak memory of one press of the calculate button with the largest stake
# table the 16-bit stake rules allow (stake interval 1, four runs of 32760
# rows), measured from outside by /usr/bin/time -v, beside the same program
# pressing the window's example. Fails if the largest press reaches 100 MiB.
#
#   bench/core/measure_memory.sh [build directory, default build-bench]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build-bench}
program=$build/bench/core/stake_table_press
limit_kib=$((100 * 1024))

if [ ! -x "$program" ]; then
  echo "no $program: build the benchmarks first" >&2
  exit 2
fi

# Prints the program's own line, then its peak resident set size in KiB.
peak_kib() {
  local log
  log=$(mktemp)
  /usr/bin/time -v "$program" "$@" 2>"$log"
  local kib
  kib=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$log")
  rm -f "$log"
  if [ -z "$kib" ]; then
    echo "no peak memory in the output of /usr/bin/time" >&2
    exit 2
  fi
  echo "Maximum resident set size (kbytes): $kib"
  PEAK=$kib
}

peak_kib --example
example=$PEAK
peak_kib
largest=$PEAK

echo "largest press: $largest KiB peak, $((largest - example)) KiB more than the example press; limit $limit_kib KiB"
if [ "$largest" -ge "$limit_kib" ]; then
  echo "FAIL: the largest press needs 100 MiB or more" >&2
  exit 1
fi
echo "OK: under 100 MiB"
