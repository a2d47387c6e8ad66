#!/usr/bin/env bash
# The manual page's EXAMPLES, each run as written by /bin/sh with the built
# program as alan_hesabi, and its outcome checked by the roff comment
# ".\" check:" that follows it (a shell condition on $status and the files
# $out and $err). An example without a check fails, so that every example
# says what it shows.
#
#   manual_examples_test.sh MANUAL PROGRAM [SECTION]
#
# SECTION is the name of the examples section (EXAMPLES, or a translation's).
set -euo pipefail
manual=$1
section=${3:-EXAMPLES}
program=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$program" "$work/bin/alan_hesabi"

# The examples section as pairs of files: example N's command and its check.
awk -v dir="$work" -v section="$section" '
  /^\.SH / { in_examples = ($2 == section); next }
  !in_examples { next }
  /^\.nf/ { n++; command = dir "/example" n ".sh"; printf "" >command; taking = 1; next }
  /^\.fi/ { taking = 0; next }
  taking && /^\.R[SE]/ { next }
  taking {
    line = $0
    gsub(/\\-/, "-", line); gsub(/\\e/, "\\", line); gsub(/\\\(aq/, "\x27", line)
    print line >>command
    next
  }
  /^\.\\" check: / { sub(/^\.\\" check: /, ""); print >(dir "/example" n ".check") }
' "$manual"

count=0
failed=0
for example in "$work"/example*.sh; do
  count=$((count + 1))
  check=${example%.sh}.check
  if [ ! -s "$check" ]; then
    echo "example without a check: $(cat "$example")"
    failed=1
    continue
  fi
  mkdir -p "$work/run$count"
  status=0
  (cd "$work/run$count" && env -u COMSPEC PATH="$work/bin:$PATH" /bin/sh "$example" \
     >"$work/run$count.out" 2>"$work/run$count.err" </dev/null) || status=$?
  if status=$status out=$work/run$count.out err=$work/run$count.err /bin/sh -c "$(cat "$check")"; then
    echo "ok: $(head -n 1 "$example")"
  else
    echo "FAILED: $(cat "$example")"
    echo "  check: $(cat "$check")"
    echo "  status $status; standard output ends:"
    tail -c 120 "$work/run$count.out" | od -c | sed 's/^/    /'
    echo "  standard error:"
    sed 's/^/    /' "$work/run$count.err"
    failed=1
  fi
done
if [ "$count" -eq 0 ]; then
  echo "no example found in $manual"
  exit 1
fi
exit "$failed"
