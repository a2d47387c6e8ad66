#!/usr/bin/env bash
# The Windows ZIP package holds the program (stripped), the README, the
# licence, the manual page and its Turkish translation, both also as plain
# text with CR LF line ends, and the program taken out of it runs under Wine.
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
source_dir="$(dirname "$0")/../.."
cmp "$top/share/man/man1/alan_hesabi.1" "$source_dir/doc/alan_hesabi.1"
cmp "$top/share/man/tr/man1/alan_hesabi.1" "$source_dir/doc/alan_hesabi.tr.1"
cmp "$top/LICENSE.txt" "$source_dir/LICENSE"
# The text manuals: each names its sections as its page does, and every line
# ends with CR LF.
for page in alan_hesabi alan_hesabi.tr; do
  text="$top/$page.txt"
  for section in $(sed -n 's/^\.SH //p' "$source_dir/doc/$page.1" | tr ' ' '_'); do
    grep -q "^${section//_/ }"$'\r'"\?$" "$text" || { echo "$page.txt lacks the section $section"; exit 1; }
  done
  if grep -q $'[^\r]$' "$text"; then echo "$page.txt has a line not ended with CR LF"; exit 1; fi
done
out=$(printf '3,4,90\r\n5,6,30\r\n\r\n' | "$wine_run" "$top/bin/alan_hesabi.exe")
case $out in *'2 Nolu ucgenin alani=        7.500000'*) ;; *) echo "unexpected output: $out"; exit 1 ;; esac
echo "package: $(basename "$zip")"
