#!/usr/bin/env python3
"""Times gnuplot (png and pngcairo terminals) and matplotlib (Agg) drawing the pictures of bench/plain_plots.cpp from the
data files it wrote into DIR, each to a PNG file of the same size, once per picture in a
fresh process (start-up included, as a script that plots would run). Prints one line per
peer and picture: "<peer> <picture> <seconds>" or "<peer> <picture> timeout".

Usage: plain_plots_peers.py DIR [LIMIT_SECONDS]"""
import os
import subprocess
import sys
import time

DIR = sys.argv[1]
# Debian's matplotlib lives with the system's interpreter, which a virtual environment on the
# path may hide.
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
LIMIT = float(sys.argv[2]) if len(sys.argv) > 2 else 120

GNUPLOT = {
    "curve": f"""set terminal png size 1000,700
set output '{DIR}/gnuplot_curve.png'
unset key
plot '{DIR}/curve.bin' binary format='%float64%float64' using 1:2 with lines
""",
    "contour": f"""set terminal png size 800,800
set output '{DIR}/gnuplot_contour.png'
set view map
unset surface
set contour base
set cntrparam levels 20
unset key
splot '{DIR}/grid2000.bin' binary array=(2000,2000) format='%float64' with lines
""",
    "surface": f"""set terminal png size 800,800
set output '{DIR}/gnuplot_surface.png'
set hidden3d
set view 60, 345
unset key
splot '{DIR}/grid1000.bin' binary array=(1000,1000) format='%float64' with lines
""",
}

MATPLOTLIB = {
    "curve": f"""
import numpy as np, matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
d = np.fromfile("{DIR}/curve.bin").reshape(-1, 2)
fig = plt.figure(figsize=(10, 7), dpi=100)
plt.plot(d[:, 0], d[:, 1])
fig.savefig("{DIR}/matplotlib_curve.png")
""",
    "contour": f"""
import numpy as np, matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
z = np.fromfile("{DIR}/grid2000.bin").reshape(2000, 2000)
x = np.linspace(-3, 3, 2000)
fig = plt.figure(figsize=(8, 8), dpi=100)
plt.contour(x, x, z, 20)
fig.savefig("{DIR}/matplotlib_contour.png")
""",
    "surface": f"""
import numpy as np, matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
z = np.fromfile("{DIR}/grid1000.bin").reshape(1000, 1000)
x = np.linspace(-3, 3, 1000)
X, Y = np.meshgrid(x, x)
fig = plt.figure(figsize=(8, 8), dpi=100)
ax = fig.add_subplot(projection="3d")
ax.plot_wireframe(X, Y, z, rstride=1, cstride=1)
fig.savefig("{DIR}/matplotlib_surface.png")
""",
}


def timed(command, stdin):
    start = time.perf_counter()
    try:
        subprocess.run(command, input=stdin.encode(), check=True, timeout=LIMIT,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        return "timeout"
    except (subprocess.CalledProcessError, FileNotFoundError):
        return None
    return f"{time.perf_counter() - start:.3f}"


# gnuplot's anti-aliased terminal on the same scripts.
PNGCAIRO = {picture: script.replace("set terminal png ", "set terminal pngcairo ")
            .replace("/gnuplot_", "/pngcairo_") for picture, script in GNUPLOT.items()}

for picture in ("curve", "contour", "surface"):
    for peer, command, script in (("gnuplot", ["gnuplot"], GNUPLOT[picture]),
                                  ("gnuplot-pngcairo", ["gnuplot"], PNGCAIRO[picture]),
                                  ("matplotlib", [PYTHON, "-"], MATPLOTLIB[picture])):
        seconds = timed(command, script)
        if seconds is not None:
            print(peer, picture, seconds, flush=True)
