#!/usr/bin/env bash
# The program on the runs of tests/e2e/data/large_angles.txt (large angles,
# and sides that bring the area to the edge of the single-precision range),
# input redirected from a file; standard output, standard error and the exit
# status compared byte for byte with the expected ones. These are composed
# from the Windows transcripts of a normal run and of the two overflows
# (whose bytes do not depend on the values read), with the result lines of
# the table's areas, so Linux and Windows are held to the same bytes.
#
#   large_angle_transcripts.sh RUNNER PROGRAM WORK_DIR [PART PARTS]
#
# RUNNER runs the program ("" for none, else e.g. the Wine launcher); with
# PART and PARTS, only the lines whose number is PART modulo PARTS.
set -u
runner=$1 program=$2 work=$3 part=${4:-0} parts=${5:-1}
here="$(cd "$(dirname "$0")" && pwd)"
table="$here/data/large_angles.txt"
transcripts="$here/../transcripts"
rm -rf "$work" && mkdir -p "$work" || exit 1

run_program() {
  if [ -n "$runner" ]; then "$runner" "$program"; else "$program"; fi
}

# The expected standard output of a run that prints both areas: the normal
# run's transcript with its two result lines replaced.
normal="$transcripts/dialogue_crlf_file.out"
label=' Nolu ucgenin alani= '
first_at=$(grep -a -b -o "          1$label" "$normal" | cut -d: -f1)
second_at=$(grep -a -b -o "          2$label" "$normal" | cut -d: -f1)
line_length=49  # 47 characters and CR LF
compose_normal() {  # area1 area2
  head -c "$first_at" "$normal"
  printf '%11d%s%15s\r\n%11d%s%15s\r\n' 1 "$label" "$1" 2 "$label" "$2"
  tail -c +$((second_at + line_length + 1)) "$normal"
}

failed=0 number=0 checked=0
while IFS= read -r row; do
  number=$((number + 1))
  [ $((number % parts)) -eq "$part" ] || continue
  IFS='|' read -r first second area1 area2 <<<"$row"
  first=${first% } second=${second# } second=${second% }
  area1=${area1# } area1=${area1% } area2=${area2# }
  printf '%s\n%s\n\n' "$first" "$second" >"$work/in"
  case "$area1/$area2" in
    overflow/*) expected=overflow_first_area ;;
    */overflow) expected=overflow_second_area ;;
    *) expected="" ;;
  esac
  if [ -n "$expected" ]; then
    cp "$transcripts/$expected.out" "$work/expected.out"
    cp "$transcripts/$expected.err" "$work/expected.err"
    echo 1 >"$work/expected.status"
  else
    compose_normal "$area1" "$area2" >"$work/expected.out"
    : >"$work/expected.err"
    echo 0 >"$work/expected.status"
  fi
  # Wine now and then fails to load a program under load; such a run is
  # tried again, twice at most.
  for attempt in 1 2 3; do
    run_program <"$work/in" >"$work/out" 2>"$work/err"
    echo $? >"$work/status"
    if ! grep -qs 'ShellExecuteEx failed' "$work/out" "$work/err"; then break; fi
    echo "line $number: the program was not loaded (attempt $attempt)"
  done
  for stream in out err status; do
    if ! cmp -s "$work/$stream" "$work/expected.$stream"; then
      echo "line $number ($first / $second): $stream differs"
      diff <(od -c "$work/expected.$stream" | tail -n 6) <(od -c "$work/$stream" | tail -n 6)
      failed=1
    fi
  done
  checked=$((checked + 1))
done <"$table"
echo "$checked runs checked"
[ "$checked" -gt 0 ] || failed=1
exit $failed
