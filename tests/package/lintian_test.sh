#!/usr/bin/env bash
# Builds the Debian package and checks it with lintian: no error and no
# warning (informational notes are shown but do not fail).
set -euo pipefail
. "$(dirname "$0")/make_package.sh"

set +e
report=$(lintian --allow-root --fail-on error,warning --display-info "$deb" 2>&1)
status=$?
set -e
[ -z "$report" ] || echo "$report"
if [ "$status" -ne 0 ]; then echo "lintian ended with status $status"; exit 1; fi
echo "lintian reports no error and no warning"
