# Sourced by the package tests: builds the Debian package of the build folder
# $1 into a scratch folder that is removed on exit; sets `scratch` and `deb`.
build_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build_dir" && cpack -G DEB -B "$scratch/pkg" >/dev/null)
deb=$(ls "$scratch"/pkg/*.deb)
