#!/usr/bin/env bash
# Installs a build into a temporary prefix and uses it as a program outside the tree would:
# the layout (versioned libraries, public headers only, relative RPATHs), a C99 program built
# through pkg-config and one through the CMake package (each draws a contour map with axes,
# saves it as PNG and checks pixels; the CMake one also in a real window under Xvfb), fenshow
# run from the prefix, a moved prefix, a DESTDIR install, and the installed Python example.
#   install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/fenplot-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
unset LD_LIBRARY_PATH
fail() {
    echo "install test: $*" >&2
    exit 1
}

"$source_dir/scripts/install" "$build" "$prefix" >"$work/install.log" ||
    { cat "$work/install.log"; fail "scripts/install failed"; }
version=$(sed -n 's/^project(fenplot VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
major=${version%%.*}

# Layout: versioned libraries with their SONAMEs, RPATHs relative to the binaries.
for library in fenplot fenwin; do
    [[ -f "$prefix/lib/lib$library.so.$version" ]] || fail "lib$library.so.$version missing"
    [[ "$(readlink "$prefix/lib/lib$library.so.$major")" == "lib$library.so.$version" ]] ||
        fail "lib$library.so.$major does not point at lib$library.so.$version"
    [[ "$(readlink "$prefix/lib/lib$library.so")" == "lib$library.so.$major" ]] ||
        fail "lib$library.so does not point at lib$library.so.$major"
    readelf -d "$prefix/lib/lib$library.so.$version" | grep -q "SONAME.*\[lib$library.so.$major\]" ||
        fail "lib$library has no SONAME lib$library.so.$major"
done
readelf -d "$prefix/lib/libfenplot.so.$version" | grep -q 'RUNPATH.*\[\$ORIGIN\]' ||
    fail "libfenplot does not look for libfenwin beside itself"
readelf -d "$prefix/bin/fenshow" | grep -q 'RUNPATH.*\[\$ORIGIN/../lib\]' ||
    fail "fenshow has no RPATH relative to itself"
if readelf -d "$prefix/bin/fenshow" "$prefix/lib/"*.so.* | grep -E 'R(UN)?PATH' | grep -q "$build"; then
    fail "an installed binary still points into the build tree"
fi

# The display backend is a module beside libfenwin, which links no display library itself;
# a headless run loads none of them (the loader names every library it loads, dlopen too).
if [[ -f "$build/lib/libfenwin-sdl.so" ]]; then
    [[ -f "$prefix/lib/libfenwin-sdl.so" ]] || fail "the display module is not installed beside libfenwin"
fi
if readelf -d "$prefix/lib/libfenwin.so.$version" | grep NEEDED | grep -qi sdl; then
    fail "libfenwin links SDL instead of loading its display module"
fi
loaded=$(env -u DISPLAY -u WAYLAND_DISPLAY -u FENWIN_BACKEND LD_DEBUG=files "$prefix/bin/fenshow" \
    --render 134 --out "$work/headless.png" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\).*/\1/p' | sort -u)
[[ -n "$loaded" ]] || fail "LD_DEBUG listed no library of the headless run"
if grep -qi sdl <<<"$loaded"; then
    fail "a headless run loads the display libraries: $(grep -i sdl <<<"$loaded" | tr '\n' ' ')"
fi

# Public headers only: include/*.h and fenwin's public folder.
expected=$(cd "$source_dir/include" && ls -- *.h; for d in "$source_dir/include/fenwin" \
    "$source_dir/lib/platform/include/fenwin"; do [[ -d "$d" ]] && (cd "$d" && ls -- *.h | sed 's|^|fenwin/|'); done)
installed=$(cd "$prefix/include" && find . -type f | sed 's|^\./||')
[[ "$(sort <<<"$expected")" == "$(sort <<<"$installed")" ]] ||
    fail "installed headers differ from the public ones:$(diff <(sort <<<"$expected") <(sort <<<"$installed") || true)"

# A program through pkg-config, built outside the tree.
mkdir -p "$work/pc"
cp "$source_dir/tests/packaging/contour_map.c" "$work/pc/"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
[[ "$(pkg-config --modversion fenplot)" == "$version" ]] || fail "pkg-config gives no version $version"
pkg-config --print-requires-private fenplot | grep -q '^fenwin' || fail "fenwin is no private requirement"
(cd "$work/pc" && cc -std=c99 -pedantic-errors -Wall -Wextra -Werror contour_map.c -o contour_map \
    $(pkg-config --cflags --libs fenplot fenwin) -Wl,-rpath,"$(pkg-config --variable=libdir fenplot)")
(cd "$work/pc" && ./contour_map pc.png) || fail "the pkg-config program failed"

# A program through the CMake package.
mkdir -p "$work/cm"
cp "$source_dir/tests/packaging/contour_map.c" "$work/cm/"
cat >"$work/cm/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(contour_map C)
set(CMAKE_C_STANDARD 99)
set(CMAKE_C_STANDARD_REQUIRED ON)
set(CMAKE_C_EXTENSIONS OFF)
find_package(fenplot 1 REQUIRED)
add_executable(contour_map contour_map.c)
target_compile_options(contour_map PRIVATE -Wall -Wextra -Werror -pedantic-errors)
target_link_libraries(contour_map PRIVATE fenplot::fenplot fenplot::fenwin)
CMAKE
cmake -S "$work/cm" -B "$work/cm/build" -DCMAKE_PREFIX_PATH="$prefix" >"$work/cm.log" 2>&1 ||
    { cat "$work/cm.log"; fail "find_package(fenplot) failed"; }
cmake --build "$work/cm/build" >>"$work/cm.log" 2>&1 || { cat "$work/cm.log"; fail "the CMake program does not build"; }
(cd "$work/cm" && build/contour_map cm.png) || fail "the CMake program failed"

# The same program in a real window on an X server.
if command -v xvfb-run >/dev/null; then
    output=$(cd "$work/cm" && FENWIN_BACKEND= xvfb-run -a -s "-screen 0 800x600x24" \
        build/contour_map window.png --window) || fail "the program failed in a real window: $output"
    grep -q "(sdl," <<<"$output" || fail "the program did not open a real window: $output"
else
    echo "install test: no xvfb-run, the real window is not tried"
fi

# fenshow from the prefix, then from the prefix moved elsewhere.
"$prefix/bin/fenshow" --list >/dev/null || fail "the installed fenshow does not start"
mv "$prefix" "$work/moved"
"$work/moved/bin/fenshow" --render 211 --out "$work/moved.png" >/dev/null ||
    fail "fenshow does not run from a moved prefix"
PKG_CONFIG_PATH=$work/moved/lib/pkgconfig pkg-config --variable=libdir fenplot | grep -q "^$work/moved/" ||
    fail "fenplot.pc does not follow a moved prefix"
mv "$work/moved" "$prefix"

# DESTDIR stages under another root.
DESTDIR=$work/stage "$source_dir/scripts/install" "$build" /opt/fenplot >/dev/null
[[ -f "$work/stage/opt/fenplot/lib/libfenplot.so.$version" && -f "$work/stage/opt/fenplot/include/fenplot.h" ]] ||
    fail "DESTDIR was not honoured"

# The installed Python module finds the library of its own prefix.
[[ -f "$prefix/share/doc/fenplot/reference.md" ]] || fail "the reference is not installed"
if command -v python3 >/dev/null; then
    mkdir -p "$work/py"
    (cd "$work/py" && env -u FENPLOT_LIBRARY PYTHONPATH="$prefix/share/fenplot/python" \
        python3 "$prefix/share/fenplot/python/plots.py" .) || fail "the Python example failed"
    for picture in contours surface; do
        head -c 8 "$work/py/$picture.png" | od -An -c | grep -q 'P   N   G' || fail "$picture.png is no PNG file"
    done
    PYTHONPATH="$prefix/share/fenplot/python" python3 -c \
        "import fenplot, os, sys; sys.exit(os.path.realpath(fenplot._lib._name) != os.path.realpath('$prefix/lib/libfenplot.so.1'))" ||
        fail "the installed Python module does not load the library of its prefix"
else
    echo "install test: no python3, the Python example is not tried"
fi
echo "install test: passed"
