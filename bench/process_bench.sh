#!/usr/bin/env bash
# Whole-process benchmark: the program against two floors on the same
# redirected dialogue: first the program of the dialogue's bare system calls
# (bare_dialogue: the same writes, no C library), which moves with the
# machine, then the plain C floor. Usage:
# bench/process_bench.sh [BUILD-DIR] [RUNS] [PROGRAM] [reread]
# PROGRAM is the program timed against the floor (default: BUILD-DIR's own),
# e.g. the musl build's, build/musl/alan_hesabi. With `reread` the kernel's
# copy of both programs' files is dropped first, so that they are timed as
# read back from the disk, as after a restart. Otherwise their pages are held
# as the build wrote them: the program's file is written in one piece after
# the link, and the kernel holds its pages in blocks of up to 64 KiB, which a
# run maps at a lower cost than the pages one by one that a file read back
# gets; the same program's times differ by about 2 per cent with that. A file
# read back stays so until it is written again (linked or copied).
#
# Besides the timer's figures it prints each program's own peak resident
# memory: VmHWM of the program's image after exec, read from /proc while it
# waits in the pause's read of the reply (the dialogue's input is all read by
# then; only the exit's line end follows). The timer's and GNU time's maximum
# RSS also count the forked copy of the parent that ran before the exec.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
runs=${2:-300}
program=${3:-$build/alan_hesabi}
if [ "${4:-}" = reread ]; then
  sync
  for file in "$program" "$build/bench/bare_dialogue" "$build/bench/floor_dialogue"; do
    dd if="$file" iflag=nocache count=0 status=none
  done
fi
input=$(mktemp)
fifo=$(mktemp -u)
trap 'rm -f "$input" "$fifo"' EXIT
dialogue=$'3,4,90\n2,3,60\n'
printf '%s\n' "$dialogue" >"$input"
if [ -x "$build/bench/bare_dialogue" ]; then
  "$build/bench/process_timer" "$runs" "$input" "$program" "$build/bench/bare_dialogue"
fi
"$build/bench/process_timer" "$runs" "$input" "$program" "$build/bench/floor_dialogue"
if [ -x /usr/bin/time ]; then
  for timed in "$program" "$build/bench/floor_dialogue"; do
    rss=$(/usr/bin/time -f %M "$timed" <"$input" 2>&1 >/dev/null | tail -n 1)
    echo "GNU time max RSS of $timed: $rss KiB"
  done
fi

# VmHWM of PROGRAM once it has read the two lines of the dialogue and waits
# for more: it is seen asleep in three polls 10 ms apart.
own_peak() {
  mkfifo "$fifo"
  "$1" <"$fifo" >/dev/null 2>&1 &
  local pid=$! hwm="" asleep=0
  exec 3>"$fifo"
  printf '%s' "$dialogue" >&3
  for _ in $(seq 500); do
    sleep 0.01
    if [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" = S ]; then
      asleep=$((asleep + 1))
    else
      asleep=0
    fi
    if [ "$asleep" -ge 3 ]; then
      hwm=$(sed -n "s/^VmHWM:[[:space:]]*//p" "/proc/$pid/status")
      break
    fi
  done
  printf '\n' >&3
  exec 3>&-
  wait "$pid" || true
  rm -f "$fifo"
  echo "own peak RSS (VmHWM) of $1: ${hwm:-not seen}"
}
own_peak "$program"
own_peak "$build/bench/floor_dialogue"
