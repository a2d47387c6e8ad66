#!/usr/bin/env bash
# The program carries its own command family's rules alone: none of the
# symbols that FORBIDDEN (an extended regular expression over nm's demangled
# names) matches is defined in it.
#
#   own_family_test.sh NM PROGRAM FORBIDDEN
set -euo pipefail
nm_tool=$1
program=$2
forbidden=$3
symbols=$("$nm_tool" -C --defined-only "$program")
[ -n "$symbols" ] || { echo "nm listed no symbols of $program" >&2; exit 1; }
if found=$(grep -E "$forbidden" <<<"$symbols"); then
  echo "$program defines what it should not carry:" >&2
  echo "$found" >&2
  exit 1
fi
echo "$program: no symbol matches $forbidden"
