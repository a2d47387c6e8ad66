#!/usr/bin/env bash
# The generated tables are what their scripts make now: each script's output
# and the committed file hold the same text once spacing and line breaks are
# set aside (the committed sine table is laid out by clang-format, whose
# layout may differ between its releases).
#
#   generated_tables_test.sh PYTHON SOURCE_DIR
set -euo pipefail
python=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for pair in make_decade_table.py:binary32_decades.h make_power_tables.py:power_of_ten_table.cpp \
  make_sine_tables.py:binary32_sine_table.cpp; do
  script=${pair%%:*}
  table=${pair#*:}
  "$python" "$root/edit/$script" | tr -d ' \t\n' >"$work/made"
  tr -d ' \t\n' <"$root/edit/$table" >"$work/committed"
  if cmp -s "$work/made" "$work/committed"; then
    echo "edit/$table: as edit/$script makes it"
  else
    echo "edit/$table differs from what edit/$script makes now; make it again (see the script's usage line)"
    status=1
  fi
done
exit "$status"
