"""The installed package finds its own libraries, with no environment variable."""

import os
import subprocess
import sys

import fenplot


def test_libraries_are_bundled_and_loaded_from_the_package():
    folder = os.path.join(os.path.dirname(fenplot.__file__), "_lib")
    # With SDL2 the display backend's module lies beside libfenwin (loaded only for a window
    # on a display).
    with_sdl = subprocess.run(["pkg-config", "--exists", "sdl2"]).returncode == 0
    expected = ["libfenplot.so.1"] + (["libfenwin-sdl.so"] if with_sdl else []) + ["libfenwin.so.1"]
    assert sorted(os.listdir(folder)) == expected
    with open("/proc/self/maps") as maps:
        loaded = {line.split()[-1] for line in maps if ".so" in line}
    for name in ("libfenplot.so.1", "libfenwin.so.1"):
        assert os.path.join(os.path.realpath(folder), name) in loaded


def test_import_without_environment():
    clean = {"PATH": os.environ.get("PATH", "/usr/bin"), "FENWIN_BACKEND": "headless"}
    result = subprocess.run([sys.executable, "-c", "import fenplot; print(fenplot.version())"],
                            env=clean, capture_output=True, text=True, timeout=60, cwd="/")
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == fenplot.version() == fenplot.__version__


def test_every_public_name_has_a_docstring_with_an_example():
    for name in fenplot.__all__:
        item = getattr(fenplot, name)
        doc = getattr(item, "__doc__", "") or ""
        assert "Example" in doc, f"fenplot.{name} has no example in its docstring"
        if isinstance(item, type):
            for attribute, member in vars(item).items():
                if callable(member) and not attribute.startswith("_"):
                    assert member.__doc__, f"fenplot.{name}.{attribute} has no docstring"


def test_the_readme_example_runs(tmp_path):
    readme = os.path.join(os.path.dirname(__file__), "..", "..", "README.md")
    with open(readme, encoding="utf-8") as file:
        text = file.read()
    start = text.index("## Use it from Python")
    block = text[text.index("```python\n", start) + 10:]
    block = block[:block.index("```")]
    assert len(block.strip().splitlines()) == 3
    result = subprocess.run([sys.executable, "-c", block], cwd=tmp_path, capture_output=True,
                            text=True, timeout=120, env=dict(os.environ,
                                                             FENWIN_BACKEND="headless"))
    assert result.returncode == 0, result.stderr
    svg = (tmp_path / "sine.svg").read_text()
    assert svg.startswith("<?xml") and ("<path" in svg or "<polyline" in svg)
