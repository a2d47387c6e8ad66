#!/usr/bin/env bash
# Whole-process benchmark: the program against the plain C floor on the same
# redirected dialogue. Usage: bench/process_bench.sh [BUILD-DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
runs=${2:-300}
input=$(mktemp)
trap 'rm -f "$input"' EXIT
printf '3,4,90\n2,3,60\n\n' >"$input"
"$build/bench/process_timer" "$runs" "$input" "$build/alan_hesabi" "$build/bench/floor_dialogue"
if [ -x /usr/bin/time ]; then
  for program in "$build/alan_hesabi" "$build/bench/floor_dialogue"; do
    rss=$(/usr/bin/time -f %M "$program" <"$input" 2>&1 >/dev/null | tail -n 1)
    echo "GNU time max RSS of $(basename "$program"): $rss KiB"
  done
fi
