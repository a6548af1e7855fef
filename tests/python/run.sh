#!/usr/bin/env bash
# The Python package as a user gets it: a fresh venv (seeing Debian's numpy, pytest and
# jupyter), pip install from the tree, the package's tests, a wheel and the notebook.
#   run.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
# Debian's interpreter: the one scripts/bootstrap installs numpy, pytest and jupyter for
# (another python3 first on PATH would not see them).
python=/usr/bin/python3
[[ -x $python ]] || python=$(command -v python3)

rm -rf "$work"
mkdir -p "$work"
"$python" -m venv --system-site-packages "$work/venv"
venv_python=$work/venv/bin/python
"$venv_python" -m pip install --quiet --no-build-isolation --no-index "$source_dir/python"

# Tests import the installed package, never the tree's copy.
cd "$work"
FENPLOT_REQUIRE_NOTEBOOK=1 FENWIN_BACKEND=headless "$venv_python" -m pytest -q -p no:cacheprovider \
    "$source_dir/python/tests"

# A wheel (python3 -m build, offline, reusing the build above), installed into a second
# fresh venv: it carries the libraries and imports from anywhere.
"$python" -m build --no-isolation --wheel --outdir "$work/wheel" "$source_dir/python" \
    >"$work/wheel.log" 2>&1 || { cat "$work/wheel.log"; exit 1; }
"$python" -m venv --system-site-packages "$work/wheel-venv"
"$work/wheel-venv/bin/python" -m pip install --quiet --no-index "$work/wheel"/fenplot-*.whl
FENWIN_BACKEND=headless "$work/wheel-venv/bin/python" -c '
import numpy, fenplot, os, sys
assert os.path.exists(os.path.join(os.path.dirname(fenplot.__file__), "_lib", "libfenplot.so.1"))
fenplot.Figure(100, 80).save(sys.argv[1])
print("wheel", fenplot.__version__, "ok")' "$work/wheel.svg"

# The guide's Python examples, run by the installed package: their output and pictures are
# what the guide shows.
"$python" "$source_dir/scripts/check-guide" --only-python --python "$venv_python"
