#!/usr/bin/env bash
# The manual page's promise for a FIFO on standard input: the command run at
# the pause reads exactly the lines after the reply's line.
#
#   fifo_command_test.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/input"
printf '3,4,90\n2,3,60\ncat\nLINE4\nLINE5\n' >"$work/input" &
env -u COMSPEC "$program" <"$work/input" >"$work/out"
wait
expected=$'basiniz.\r\nLINE4\nLINE5\n\r\n'
got=$(tail -c ${#expected} "$work/out"; echo x)
got=${got%x}
if [ "$got" != "$expected" ]; then
  echo "the command did not read exactly the lines after the reply; the output ends:"
  tail -c 80 "$work/out" | od -c
  exit 1
fi
echo "from a FIFO the command reads the lines after the reply"
