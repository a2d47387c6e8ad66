#!/usr/bin/env bash
# `cmake --install` of a build folder ($1), built first, into a scratch prefix
# puts each file where the README says, and the installed program runs the
# dialogue.
#
#   install_test.sh BUILD_DIR STATIC   (STATIC: ON when the program is linked statically)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$1 static=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
# Built first, as cpack does, so that the files installed are the tree's.
cmake --build "$build_dir" >/dev/null
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

test -x "$prefix/bin/alan_hesabi"
cmp <(gzip -dc "$prefix/share/man/man1/alan_hesabi.1.gz") "$source_dir/doc/alan_hesabi.1"
cmp <(gzip -dc "$prefix/share/man/tr/man1/alan_hesabi.1.gz") "$source_dir/doc/alan_hesabi.tr.1"
cmp "$prefix/share/doc/alan-hesabi/copyright" "$source_dir/LICENSE"
gzip -t "$prefix/share/doc/alan-hesabi/changelog.gz"
if [ "$static" = ON ]; then
  cmp "$prefix/share/lintian/overrides/alan-hesabi" "$source_dir/packaging/lintian-overrides"
  # A statically linked program asks for no program interpreter.
  if readelf -l -W "$prefix/bin/alan_hesabi" | grep -q 'INTERP'; then
    echo "installed program is linked dynamically"
    exit 1
  fi
fi

out=$(printf '3,4,90\n2,3,60\n\n' | "$prefix/bin/alan_hesabi")
grep -q $'          2 Nolu ucgenin alani=        2.598076\r' <<<"$out"
echo "install puts every file in its place"
