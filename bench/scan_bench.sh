#!/usr/bin/env bash
# Scanning benchmark: the program against the read floor (the same 132-byte
# reads of the same file, nothing else) on large redirected inputs, each
# followed by the rest of the dialogue. Runs alternate; the ratio is of the
# median wall times. Usage: bench/scan_bench.sh [BUILD-DIR] [RUNS] [SIZES...]
#   blank-lines  SIZE LFs, then "3,4,90"
#   blanks       SIZE blanks on one line, then "3,4,90"
#   tail         "3,4,90" and a tail of " 1" up to SIZE bytes on the same line
# Then pipe input against file input: the program reading the same bytes
# through a pipe ("program") and from the file ("floor"), with the system
# calls of each (strace -c) for the first size:
#   lines-N      lines of N blanks up to SIZE bytes, then "3,4,90"
#   blanks       (as above) one long line
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
runs=${2:-11}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(20000000 100000000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_input() {  # KIND SIZE FILE
  case $1 in
    blank-lines) head -c "$2" /dev/zero | tr '\0' '\n' >"$3"; printf '3,4,90\n' >>"$3" ;;
    blanks) head -c "$2" /dev/zero | tr '\0' ' ' >"$3"; printf '3,4,90\n' >>"$3" ;;
    lines-*) head -c "$2" < <(yes "$(printf '%*s' "${1#lines-}" '')") >"$3"; printf '\n3,4,90\n' >>"$3" ;;
    tail) { printf '3,4,90'; head -c "$((($2 - 6) / 2))" /dev/zero | tr '\0' '\n' | sed 's/^/ 1/' | tr -d '\n'; printf '\n'; } >"$3" ;;
  esac
  printf '2,3,60\n\n' >>"$3"
}

for size in "${sizes[@]}"; do
  for kind in blank-lines blanks tail; do
    input=$work/input
    make_input "$kind" "$size" "$input"
    echo "== $kind, $(stat -c %s "$input") bytes"
    if [ -z "${SCAN_BENCH_NO_STRACE:-}" ] && [ "$size" = "${sizes[0]}" ] && command -v strace >/dev/null 2>&1; then
      for program in "$build/alan_hesabi" "$build/bench/floor_reads"; do
        reads=$(strace -f -e trace=read -e signal=none -o "$work/trace" "$program" <"$input" >/dev/null 2>&1;
                grep -c 'read(0,' "$work/trace")
        echo "reads of standard input by $(basename "$program"): $reads"
      done
    fi
    "$build/bench/process_timer" "$runs" "$input" "$build/alan_hesabi" "$build/bench/floor_reads"
  done
done

for size in "${sizes[@]}"; do
  for kind in lines-1 lines-8 lines-80 blanks; do
    input=$work/input
    make_input "$kind" "$size" "$input"
    echo "== $kind, $(stat -c %s "$input") bytes, through a pipe (program) and from the file (floor)"
    if [ -z "${SCAN_BENCH_NO_STRACE:-}" ] && [ "$size" = "${sizes[0]}" ] && command -v strace >/dev/null 2>&1; then
      megabytes=$(( $(stat -c %s "$input") / 1000000 ))
      for source in pipe file; do
        if [ $source = pipe ]; then
          cat "$input" | strace -c -o "$work/count" "$build/alan_hesabi" >/dev/null 2>&1 || true
        else
          strace -c -o "$work/count" "$build/alan_hesabi" <"$input" >/dev/null 2>&1 || true
        fi
        calls=$(awk '$NF == "total" {print $4}' "$work/count")
        echo "system calls from the $source: $calls, $((calls / (megabytes > 0 ? megabytes : 1))) per MB"
      done
    fi
    "$build/bench/process_timer" "$runs" "$input" "pipe:$build/alan_hesabi" "$build/alan_hesabi"
  done
done
