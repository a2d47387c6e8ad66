#!/usr/bin/env bash
# Builds the Debian package from a build folder ($1), checks its version ($2),
# its maintainer ($3), its architecture ($4) and the files it carries, unpacks
# it into a scratch root and runs the installed program on a redirected
# dialogue, under the emulator $5 when one is given (a cross build).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
. "$(dirname "$0")/make_package.sh"

# Each output is captured whole before it is searched: a pipe into a reader
# that stops early would end the writer with SIGPIPE under pipefail.
info=$(dpkg-deb --info "$deb")
grep -q '^ Package: alan-hesabi$' <<<"$info"
version=$2
grep -qxF " Version: $version" <<<"$info"
grep -qxF " Maintainer: $3" <<<"$info"
grep -qxF " Architecture: $4" <<<"$info"
runner=${5:-}
dpkg -x "$deb" "$scratch/root"

program="$scratch/root/usr/bin/alan_hesabi"
test -x "$program"
# Installed stripped: no symbol table is left.
sections=$(readelf -S -W "$program")
if grep -q '\.symtab' <<<"$sections"; then echo "installed program is not stripped"; exit 1; fi

# The manual page is the one of the tree, compressed.
cmp <(gzip -dc "$scratch/root/usr/share/man/man1/alan_hesabi.1.gz") "$source_dir/doc/alan_hesabi.1"
cmp <(gzip -dc "$scratch/root/usr/share/man/tr/man1/alan_hesabi.1.gz") "$source_dir/doc/alan_hesabi.tr.1"

# The documentation a Debian package carries: the licence as its copyright
# file, and a changelog whose latest entry is the version of the package.
doc="$scratch/root/usr/share/doc/alan-hesabi"
cmp "$doc/copyright" "$source_dir/LICENSE"
latest=$(gzip -dc "$doc/changelog.gz")
latest=${latest%%$'\n'*}
expected="alan-hesabi ($version) unstable; urgency=medium"
if [ "$latest" != "$expected" ]; then
  echo "changelog begins with '$latest', expected '$expected'"
  exit 1
fi

set +e
printf '3,4,90\n2,3,60\n\n' | $runner "$program" >"$scratch/out" 2>"$scratch/err"
status=$?
set -e
if [ "$status" -ne 0 ]; then echo "installed program ended with status $status"; exit 1; fi
if [ -s "$scratch/err" ]; then echo "installed program wrote to standard error"; exit 1; fi
grep -q $'          1 Nolu ucgenin alani=        6.000000\r' "$scratch/out"
grep -q $'          2 Nolu ucgenin alani=        2.598076\r' "$scratch/out"
echo "package installs and runs"
