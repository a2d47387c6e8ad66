#!/usr/bin/env bash
# A translation of the manual page kept in step with it: the same number of
# sections, each translated section at the place of its original, and the
# same verbatim blocks (.nf to .fi: the program's own texts, the reports and
# the examples) and the same checks of the examples, byte for byte.
#
#   manual_translation_test.sh MANUAL TRANSLATION
set -euo pipefail
original=$1 translation=$2

sections() { grep -c '^\.SH ' "$1"; }
verbatim() {
  awk '/^\.nf/ { taking = 1 } taking { print } /^\.fi/ { taking = 0 } /^\.\\" check: / { print }' "$1"
}

failed=0
if [ "$(sections "$original")" != "$(sections "$translation")" ]; then
  echo "sections: $(sections "$original") in $original, $(sections "$translation") in $translation"
  failed=1
fi
if ! diff <(verbatim "$original") <(verbatim "$translation"); then
  echo "the verbatim blocks or the examples' checks differ (above: < $original, > $translation)"
  failed=1
fi
# The same options, keys, reports, statuses and variables: the tags of the
# tagged paragraphs (.TP then .B) that are no words of the text, in the
# same order.
tagged() {
  awk 'previous == ".TP" && /^\.B (\\-|Ctrl|"?[FM][0-9]|[0-9]|[A-Z]+$)/ { print } { previous = $0 }' "$1"
}
if ! diff <(tagged "$original") <(tagged "$translation"); then
  echo "the tagged paragraphs (options, keys, reports, statuses) differ"
  failed=1
fi
[ "$failed" = 0 ] && echo "$translation is in step with $original"
exit "$failed"
