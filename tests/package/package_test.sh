#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch
# root and runs the installed program on a redirected dialogue.
set -euo pipefail
build_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build_dir" && cpack -G DEB -B "$scratch/pkg" >/dev/null)
deb=$(ls "$scratch"/pkg/*.deb)
dpkg-deb --info "$deb" | grep -q 'Package: alan-hesabi'
dpkg -x "$deb" "$scratch/root"

program="$scratch/root/usr/bin/alan_hesabi"
test -x "$program"
test -f "$scratch/root/usr/share/man/man1/alan_hesabi.1"

set +e
printf '3,4,90\n2,3,60\n\n' | "$program" >"$scratch/out" 2>"$scratch/err"
status=$?
set -e
if [ "$status" -ne 0 ]; then echo "installed program ended with status $status"; exit 1; fi
if [ -s "$scratch/err" ]; then echo "installed program wrote to standard error"; exit 1; fi
grep -q $'          1 Nolu ucgenin alani=        6.000000\r' "$scratch/out"
grep -q $'          2 Nolu ucgenin alani=        2.598076\r' "$scratch/out"
echo "package installs and runs"
