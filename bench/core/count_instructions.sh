#!/usr/bin/env bash
# Instructions per stake line of one whole press, at 1,000, 10,000, 100,000
# and 131,040 stake lines, counted by valgrind --tool=callgrind. Unlike a
# timing the count does not vary from run to run, so it shows whether the
# cost of a press grows in proportion to its lines: the figure per line
# should stay level as the table grows. The window's example is counted
# first, for the cost of a small press.
#
#   bench/core/count_instructions.sh [build directory, default build-bench]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build-bench}
program=$build/bench/core/stake_table_press
if [ ! -x "$program" ]; then
  echo "no $program: build the benchmarks first" >&2
  exit 2
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the total instruction count of one run of the program.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$program" "$@" >/dev/null 2>"$work/log"
  sed -n 's/^==[0-9]*== Collected : //p' "$work/log"
}

printf '%-22s %15s\n' "window's example (115)" "$(instructions --example)"
printf '%-22s %15s %10s %26s\n' "stake lines" "instructions" "per line" "per added line since above"
previous_total=0
previous_lines=0
for rows_per_run in 250 2500 25000 32760; do
  total=$(instructions --rows-per-run "$rows_per_run")
  lines=$((4 * rows_per_run))
  added=""
  if [ "$previous_lines" -gt 0 ]; then
    added=$(((total - previous_total) / (lines - previous_lines)))
  fi
  printf '%-22s %15s %10s %26s\n' "$lines" "$total" "$((total / lines))" "$added"
  previous_total=$total
  previous_lines=$lines
done
