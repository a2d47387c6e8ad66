#!/usr/bin/env bash
# The Windows program is a console executable for the expected processor
# that imports nothing beyond the system's own DLLs, so it needs no DLL
# beside it.
#
#   program_format_test.sh PROGRAM OBJDUMP MACHINE   (MACHINE: i386 or x86-64)
set -u
program=$1 objdump=$2 machine=$3
headers=$("$objdump" -p "$program") || exit 1
case "$machine" in
  i386) want_format='file format pei-i386' ;;
  x86-64) want_format='file format pei-x86-64' ;;
esac
grep -q "$want_format" <<<"$headers" || { echo "not a $machine program"; exit 1; }
grep -q 'Subsystem.*(Windows CUI)' <<<"$headers" || { echo "not a console program"; exit 1; }
imports=$(grep 'DLL Name:' <<<"$headers" | awk '{print $3}' | sort -u | tr '\n' ' ')
if [ "$imports" != "KERNEL32.dll msvcrt.dll " ]; then
  echo "imports beyond the system DLLs: $imports"
  exit 1
fi
