#!/usr/bin/env bash
# Instructions per conversion, counted by callgrind: each named benchmark of
# conversion_bench is run for one and for two iterations, and the difference
# of the two totals (one iteration: 10,000 conversions and their loop) is
# divided by 10,000. Usage: bench/conversion_instructions.sh BUILD-DIR NAME...
# (NAME as listed by --benchmark_list_tests, e.g. BM_decimal_to_real/short).
set -euo pipefail
bench=$1/bench/conversion_bench
shift
total() {
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" "$bench" --benchmark_filter="^$1\$" \
    --benchmark_min_time=0 --benchmark_repetitions="$2" >/dev/null 2>&1
  callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
  rm -f "$out"
}
for name in "$@"; do
  one=$(total "$name" 1)
  two=$(total "$name" 2)
  echo "$name $(((two - one) / 10000)) instructions per conversion"
done
