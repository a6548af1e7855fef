"""Leaves everything open for the interpreter's end: a graph on a real window (when there
is a display), a headless-or-not second graph closed only by garbage collection, and an
array. Exit status 0, with nothing reported."""

import os
import sys

sys.path.insert(0, sys.argv[1])
import fenplot  # noqa: E402

headless = os.environ.get("FENWIN_BACKEND") == "headless"
graph = fenplot.Graph(320, 240, headless=headless)
graph.contours("x^2 + y^2", (-2, 2), (-2, 2), levels=5, high=8)
graph.show()
array = fenplot.Array([1.0, 2.0, 3.0])
fenplot.Graph(200, 100, headless=headless).surface("x * y", (-1, 1), (-1, 1), nx=8, ny=8)
print("ending_script: left open on", graph.backend)
