"""The interpreter ends cleanly whatever is left open: figures, shown windows, figures in
cycles and in module globals, headless and on a (virtual) display."""

import os
import re
import shutil
import signal
import subprocess
import sys
import textwrap
import time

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


@pytest.fixture(scope="module")
def display():
    """A virtual display of its own (Xvfb picks a free number)."""
    if shutil.which("Xvfb") is None:
        pytest.skip("needs Xvfb")
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "800x600x24",
                               "-nolisten", "tcp"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    try:
        with os.fdopen(read) as reader:
            number = reader.readline().strip()
        assert number, "Xvfb gave no display number"
        yield ":" + number
    finally:
        server.terminate()
        server.wait(timeout=30)


def on_display(display):
    environment = {k: v for k, v in os.environ.items() if k != "FENWIN_BACKEND"}
    environment["DISPLAY"] = display
    return environment


def test_exit_on_a_display(display):
    output = run(on_display(display))
    if not output.startswith("done sdl"):
        pytest.skip(f"the display did not take the sdl backend: {output.strip()}")


SHOW_UNTIL_CLOSED = textwrap.dedent("""
    import sys, fenplot
    fig = fenplot.Figure(300, 200, caption="fenplot-close-test").plot([1, 3, 2])
    print(fenplot.backend(), flush=True)
    fig.show()
    fig.title("after").save(sys.argv[1])
    print("returned", fig.closed, flush=True)
""")


@pytest.mark.skipif(shutil.which("xdotool") is None or shutil.which("xwininfo") is None,
                    reason="needs xdotool and xwininfo")
def test_show_returns_when_its_window_is_closed(display, tmp_path):
    environment = on_display(display)
    child = subprocess.Popen([sys.executable, "-c", SHOW_UNTIL_CLOSED, str(tmp_path / "a.svg")],
                             env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True)
    try:
        if child.stdout.readline().strip() != "sdl":
            pytest.skip("the display did not take the sdl backend")
        place = None
        for _ in range(200):
            # Created hidden with the figure, the window is there before show() maps it.
            info = subprocess.run(["xwininfo", "-name", "fenplot-close-test"], env=environment,
                                  capture_output=True, text=True).stdout
            if "IsViewable" in info:
                values = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width):\s*(-?\d+)",
                                         info, re.M))
                place = [int(values["Width"]), 0, int(values["Absolute upper-left X"]),
                         int(values["Absolute upper-left Y"])]
                break
            time.sleep(0.1)
        assert place, "the figure's window never appeared"
        width, _, left, top = place
        # The close box at the right end of the caption; clicked again while the window
        # stays (a click that comes before the window takes input is lost, as on any
        # desktop).
        x, y = left + width - 15, top + 13
        out = err = None
        for _ in range(60):
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"],
                           env=environment, check=True)
            try:
                out, err = child.communicate(timeout=1)
                break
            except subprocess.TimeoutExpired:
                continue
        assert out is not None, "show() did not return when its window was closed"
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert child.returncode == 0, err
    assert out.strip() == "returned False"
    assert (tmp_path / "a.svg").read_bytes().startswith(b"<?xml")


INTERRUPTED = textwrap.dedent("""
    import fenplot
    fig = fenplot.Figure(200, 150).plot([1, 3, 2])
    print(fenplot.backend(), flush=True)
    try:
        fig.show()
    except KeyboardInterrupt:
        print("interrupted", fig.closed, flush=True)
""")


def test_ctrl_c_ends_show_with_keyboard_interrupt(display):
    child = subprocess.Popen([sys.executable, "-c", INTERRUPTED], env=on_display(display),
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        if child.stdout.readline().strip() != "sdl":
            pytest.skip("the display did not take the sdl backend")
        time.sleep(2)  # well inside the loop: one Ctrl+C, as a person presses it
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=60)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert out.strip() == "interrupted False", err
    assert child.returncode == 0


MAPPED = textwrap.dedent("""
    import fenplot
    fig = fenplot.Figure(200, 150).plot([1, 3, 2])
    print(fenplot.backend())
    with open("/proc/self/maps") as maps:
        print("\\n".join(sorted({line.split()[-1] for line in maps if ".so" in line})))
""")


def mapped_libraries(environment):
    result = subprocess.run([sys.executable, "-c", MAPPED], env=environment,
                            capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    backend, *libraries = result.stdout.split("\n")
    return backend, [name for name in libraries if name]


def test_headless_maps_no_display_library():
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY", "FENWIN_BACKEND")}
    backend, libraries = mapped_libraries(environment)
    assert backend == "headless"
    assert not [name for name in libraries if "SDL" in name or "fenwin-sdl" in name]


def test_a_display_loads_the_bundled_backend_module(display):
    import fenplot
    module = os.path.join(os.path.dirname(fenplot.__file__), "_lib", "libfenwin-sdl.so")
    if not os.path.exists(module):
        pytest.skip("the package was built without SDL2")
    backend, libraries = mapped_libraries(on_display(display))
    assert backend == "sdl"
    assert os.path.realpath(module) in libraries
