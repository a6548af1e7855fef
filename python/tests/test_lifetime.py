"""The interpreter ends cleanly whatever is left open: figures, shown windows, figures in
cycles and in module globals, headless and on a (virtual) display."""

import os
import shutil
import subprocess
import sys
import textwrap

import pytest

LEFT_OPEN = textwrap.dedent("""
    import gc, sys, numpy as np, fenplot
    keep = [fenplot.Figure(200, 150) for _ in range(3)]
    keep[0].show(block=False)
    class Cycle:
        pass
    c = Cycle(); c.self = c; c.fig = fenplot.Figure(100, 100)
    closed = fenplot.Figure(10, 10); closed.close()
    fenplot.evaluate("x", x=np.arange(3.0))
    sys.modules["fenplot"].left_here = fenplot.Figure(30, 30)
    print("done", fenplot.backend())
""")


def run(environment):
    result = subprocess.run([sys.executable, "-c", LEFT_OPEN], env=environment,
                            capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    assert result.stderr == ""
    return result.stdout


def test_exit_headless():
    assert run(dict(os.environ, FENWIN_BACKEND="headless")).startswith("done headless")


@pytest.mark.skipif(shutil.which("Xvfb") is None, reason="needs Xvfb")
def test_exit_on_a_display():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "800x600x24",
                               "-nolisten", "tcp"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    try:
        with os.fdopen(read) as reader:
            display = reader.readline().strip()
        assert display, "Xvfb gave no display number"
        environment = {k: v for k, v in os.environ.items() if k != "FENWIN_BACKEND"}
        environment["DISPLAY"] = ":" + display
        output = run(environment)
        assert output.startswith("done")
        if not output.startswith("done sdl"):
            pytest.skip(f"the display did not take the sdl backend: {output.strip()}")
    finally:
        server.terminate()
        server.wait(timeout=30)
