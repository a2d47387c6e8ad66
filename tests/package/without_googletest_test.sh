#!/usr/bin/env bash
# Without GoogleTest and Google Benchmark the sources still configure and
# build, the program runs, and the test run fails with the one test that
# names the missing package.
#
#   without_googletest_test.sh SOURCE_DIR [CONFIGURE ARGUMENT...]
set -euo pipefail
source_dir=$1
shift
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
{ cmake -S "$source_dir" -B "$tree" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON "$@" && cmake --build "$tree"; } \
  >"$tree/log" 2>&1 || { cat "$tree/log"; exit 1; }

out=$(printf '3,4,90\n2,3,60\n\n' | "$tree/alan_hesabi")
grep -q $'          1 Nolu ucgenin alani=        6.000000\r' <<<"$out"

# Only that test: the tree also holds the checks of the package, this one
# among them.
set +e
run=$(cd "$tree" && ctest -R '^googletest_missing$' --output-on-failure 2>&1)
status=$?
set -e
if [ "$status" -eq 0 ]; then echo "the test run passed without GoogleTest"; exit 1; fi
grep -q 'libgtest-dev' <<<"$run" || { echo "$run"; exit 1; }
echo "without GoogleTest: the program builds and runs, the test run names libgtest-dev"
