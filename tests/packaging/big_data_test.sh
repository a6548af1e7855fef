#!/usr/bin/env bash
# examples/big_data.c built against an installed prefix through pkg-config, run headless in
# an empty folder: it must write big_contour.png and big_curve.png at their sizes.
#   big_data_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/fenplot-big-data.XXXXXX")
trap 'rm -rf "$work"' EXIT
unset LD_LIBRARY_PATH
fail() {
    echo "big data test: $*" >&2
    exit 1
}
"$source_dir/scripts/install" "$build" "$work/prefix" >"$work/install.log" ||
    { cat "$work/install.log"; fail "scripts/install failed"; }
export PKG_CONFIG_PATH=$work/prefix/lib/pkgconfig
mkdir "$work/run"
cc -std=c99 -pedantic-errors -Wall -Wextra -Werror "$source_dir/examples/big_data.c" \
    -o "$work/big_data" $(pkg-config --cflags --libs fenplot fenwin) -lm \
    -Wl,-rpath,"$(pkg-config --variable=libdir fenplot)" || fail "big_data.c does not build"
(cd "$work/run" && env -u DISPLAY "$work/big_data") || fail "big_data failed"
# Width and height from the PNG header (bytes 16 to 23, big-endian).
size_of() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}
for picture in big_contour:800x760 big_curve:1000x700; do
    file=$work/run/${picture%%:*}.png
    [[ -f "$file" ]] || fail "$file was not written"
    head -c 8 "$file" | od -An -c | grep -q 'P   N   G' || fail "$file is no PNG file"
    [[ "$(size_of "$file")" == "${picture#*:}" ]] || fail "$file is $(size_of "$file"), not ${picture#*:}"
done
echo "big data test: passed"
