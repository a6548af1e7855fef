#!/usr/bin/env bash
# make install into a prefix that cannot be written fails with a message that says so, and
# leaves nothing behind: no file in the prefix, no manifest in the build folder.
#   read_only_install_test.sh SOURCE_DIR BUILD_DIR
# Root writes through permission bits, so as root the install runs as the user nobody.
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/fenplot-readonly-test.XXXXXX")
chmod 755 "$work"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() {
    echo "read-only install test: $*" >&2
    exit 1
}

run=()
install=$source_dir/scripts/install
if [[ $(id -u) -eq 0 ]]; then
    command -v setpriv >/dev/null || { echo "no setpriv to drop root"; exit 77; }
    run=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    # nobody may not reach into the tree; the script refuses before it reads the build.
    cp "$install" "$work/install"
    install=$work/install
fi

manifest="$build/install_manifest.txt"
before=$( [[ -e "$manifest" ]] && sha256sum <"$manifest" || echo none)

# A read-only prefix, and a prefix to be made inside a read-only folder.
mkdir -p "$work/locked/prefix/lib"
chmod -R a-w "$work/locked"
for prefix in "$work/locked/prefix" "$work/locked/new/prefix"; do
    if "${run[@]}" "$install" "$build" "$prefix" >"$work/out" 2>"$work/err"; then
        fail "installing into $prefix succeeded"
    fi
    grep -q "cannot write into" "$work/err" || fail "no clear message: $(cat "$work/err")"
    grep -q "nothing was installed" "$work/err" || fail "no clear message: $(cat "$work/err")"
    left=$(find "$work/locked" -mindepth 1 ! -path "$work/locked/prefix" ! -path "$work/locked/prefix/lib")
    [[ -z "$left" ]] || fail "left behind: $left"
done
after=$( [[ -e "$manifest" ]] && sha256sum <"$manifest" || echo none)
[[ "$before" == "$after" ]] || fail "the build folder's install manifest changed"

# A relative prefix is refused before anything is done.
if "$source_dir/scripts/install" "$build" relative/prefix 2>"$work/err"; then
    fail "a relative prefix was taken"
fi
grep -q "PREFIX must be an absolute path" "$work/err" || fail "no clear message for a relative prefix"
[[ ! -e relative ]] || fail "a relative prefix was made"
echo "read-only install test: passed"
