#!/usr/bin/env bash
# Two clean build folders of the same sources, configured alike and packed
# some seconds apart, give packages with the same bytes: no time stamp comes
# from the clock. Every file in the package carries the time of the last
# commit (where the sources are a git checkout), SOURCE_DATE_EPOCH where it is
# set, and the fixed fallback where git cannot be run.
#
#   reproducible_test.sh SOURCE_DIR DEB|ZIP [CONFIGURE ARGUMENT...]
set -euo pipefail
source_dir=$1 generator=$2
shift 2
configure_args=(-DBUILD_TESTING=OFF -DALAN_BENCH=OFF "$@")
fallback=1797595200 # 2026-12-18 12:00:00 UTC (cmake/package_timestamp.cmake)
# The stamp the build chooses by itself is under test, not one from outside.
unset SOURCE_DATE_EPOCH
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Configures and builds the build folder $1 with the arguments that follow.
# A step that fails shows its output and ends the test.
build() {
  local tree=$scratch/$1
  shift
  { cmake -S "$source_dir" -B "$tree" "${configure_args[@]}" "$@" && cmake --build "$tree"; } \
    >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; exit 1; }
}

# Packs the build folder $1 into a folder of its own, named $2; prints the path
# of the package.
pack() {
  (cd "$scratch/$1" && cpack -G "$generator" -B "$scratch/$2" >"$scratch/log" 2>&1) \
    || { cat "$scratch/log" >&2; exit 1; }
  ls "$scratch/$2"/*.[dz][ei][bp]
}

# The time stamps of the files in a package, one line per distinct stamp in
# seconds since 1970.
stamps() {
  case $generator in
    DEB) dpkg-deb --fsys-tarfile "$1" | TZ=UTC tar -tv --full-time \
           | awk '{print $4 "T" $5 "Z"}' | sort -u | while read -r t; do date -u -d "$t" +%s; done ;;
    ZIP) rm -rf "$scratch/unpacked" && mkdir "$scratch/unpacked"
         (cd "$scratch/unpacked" && cmake -E tar xf "$1")
         find "$scratch/unpacked" -mindepth 2 -type f -printf '%T@\n' | sed 's/\..*//' | sort -u ;;
  esac
}

# expect_stamps PACKAGE SECONDS WHAT: every file of the package carries SECONDS.
expect_stamps() {
  local found
  found=$(stamps "$1")
  if [ "$found" != "$2" ]; then
    echo "$(basename "$1") ($3): time stamps $(tr '\n' ' ' <<<"$found")where $2 was expected"
    exit 1
  fi
}

build first
first=$(pack first first-package)
sleep 3 # past a ZIP time stamp's two-second step
build second
second=$(pack second second-package)
if ! cmp "$first" "$second"; then
  echo "time stamps in the first package: $(stamps "$first" | tr '\n' ' ')"
  echo "time stamps in the second package: $(stamps "$second" | tr '\n' ' ')"
  exit 1
fi
echo "$(basename "$first"): the same bytes from both builds"

if commit_time=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null); then
  expect_stamps "$first" "$commit_time" "the last commit's time"
fi
set_for_cpack=$(SOURCE_DATE_EPOCH=1600000000 pack first cpack-epoch-package)
expect_stamps "$set_for_cpack" 1600000000 "SOURCE_DATE_EPOCH set for cpack"
build no-git -DGIT_EXECUTABLE=/nonexistent/git
no_git=$(pack no-git no-git-package)
expect_stamps "$no_git" "$fallback" "without git"
SOURCE_DATE_EPOCH=1700000000 build no-git
set_for_configure=$(pack no-git configure-epoch-package)
expect_stamps "$set_for_configure" 1700000000 "SOURCE_DATE_EPOCH set for the configure run"
echo "time stamps: the last commit's, SOURCE_DATE_EPOCH's (for cpack or for the configure run), the fallback without git"
