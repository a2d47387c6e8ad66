#!/usr/bin/env bash
# The Windows ZIP package holds the program (stripped), the README and the
# manual page, and the program taken out of it runs under Wine.
#
#   zip_package_test.sh BUILD_DIR WINE_RUN
set -eu
build=$1 wine_run=$2
work="$build/zip-package-test"
rm -rf "$work" && mkdir -p "$work"
(cd "$build" && cpack -G ZIP -B "$work" >/dev/null)
zip=$(ls "$work"/alan_hesabi-*.zip)
(cd "$work" && cmake -E tar xf "$zip")
top="$work/$(basename "$zip" .zip)"
cmp "$top/README.md" "$(dirname "$0")/../../README.md"
cmp "$top/share/man/man1/alan_hesabi.1" "$(dirname "$0")/../../doc/alan_hesabi.1"
out=$(printf '3,4,90\r\n5,6,30\r\n\r\n' | "$wine_run" "$top/bin/alan_hesabi.exe")
case $out in *'2 Nolu ucgenin alani=        7.500000'*) ;; *) echo "unexpected output: $out"; exit 1 ;; esac
echo "package: $(basename "$zip")"
