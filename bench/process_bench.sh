#!/usr/bin/env bash
# Whole-process benchmark: the program against the plain C floor on the same
# redirected dialogue. Usage: bench/process_bench.sh [BUILD-DIR] [RUNS] [PROGRAM]
# PROGRAM is the program timed against the floor (default: BUILD-DIR's own),
# e.g. the musl build's, build/musl/alan_hesabi.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
runs=${2:-300}
program=${3:-$build/alan_hesabi}
input=$(mktemp)
trap 'rm -f "$input"' EXIT
printf '3,4,90\n2,3,60\n\n' >"$input"
"$build/bench/process_timer" "$runs" "$input" "$program" "$build/bench/floor_dialogue"
if [ -x /usr/bin/time ]; then
  for timed in "$program" "$build/bench/floor_dialogue"; do
    rss=$(/usr/bin/time -f %M "$timed" <"$input" 2>&1 >/dev/null | tail -n 1)
    echo "GNU time max RSS of $timed: $rss KiB"
  done
fi
