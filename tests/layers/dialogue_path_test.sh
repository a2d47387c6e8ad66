#!/usr/bin/env bash
# The redirected dialogue reads the program's code and constants within the
# first 64 KiB window of its file alone (cmake/dialogue_path.ld says why).
# The dialogue runs under valgrind's lackey, which lists every instruction
# fetched and every datum read or written; an address of the code segment
# beyond the window is named with the symbol it lies in (cmake/
# make_dialogue_path.py writes the layout afresh).
#
#   dialogue_path_test.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '3,4,90\n2,3,60\n\n' >"$work/dialogue.in"
valgrind --tool=lackey --trace-mem=yes --log-file="$work/trace" \
  "$program" <"$work/dialogue.in" >"$work/out"
grep -q '2[.]598076' "$work/out" || { echo "the dialogue did not run" >&2; exit 1; }

# Hexadecimal addresses padded to 16 digits compare as strings.
pad() { local a=${1#0x}; printf '%016x' "0x$a"; }
read -r segment_start segment_size < <(readelf -lW "$program" |
  awk '$1 == "LOAD" && / E / { print $3, $6; exit }')
[ -n "${segment_start:-}" ] || { echo "no code segment in $program" >&2; exit 1; }
start=$(pad "$segment_start")
end=$(printf '%016x' $((segment_start + segment_size)))
window_end=$(printf '%016x' $(((segment_start & ~0xffff) + 0x10000)))

# Every address of the segment the run touched beyond the window, once.
outside=$(awk -v start="$start" -v end="$end" -v limit="$window_end" '
  $1 ~ /^[ILSM]$/ {
    a = $2; sub(/,.*/, "", a)
    a = substr("0000000000000000", 1, 16 - length(a)) a
    if (a >= start && a < end && a >= limit && !(a in seen)) { seen[a] = 1; print a }
  }' "$work/trace" | sort)
touched=$(grep -c -E '^ ?[ILSM] ' "$work/trace")
[ "$touched" -gt 1000 ] || { echo "lackey listed $touched accesses" >&2; exit 1; }
if [ -n "$outside" ]; then
  echo "the dialogue reads $program beyond its first 64 KiB (up to 0x$window_end):" >&2
  symbols=$(nm -n "$program" | awk '$2 ~ /^[TtRrDdBbVvWw]$/ { print substr("0000000000000000", 1, 16 - length($1)) $1, $3 }')
  # Each address under the last symbol at or before it (a literal pool has
  # none of its own), each symbol once, with its first address.
  for a in $outside; do
    name=$(awk -v a="$a" '$1 <= a { s = $2 } $1 > a { exit } END { print s }' <<<"$symbols")
    echo "$name 0x$a"
  done | sort -k1,1 -u -s | sed 's/^/  at or after /' >&2
  exit 1
fi
echo "$program: the dialogue reads its code and constants below 0x$window_end alone"
