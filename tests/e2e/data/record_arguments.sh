#!/bin/sh
# Stands in for the command interpreter: shows each argument it was given in
# brackets on one line, so a test can see exactly what it received.
for argument in "$@"; do
  printf '[%s]' "$argument"
done
printf '\n'
