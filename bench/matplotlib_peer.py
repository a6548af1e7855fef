#!/usr/bin/python3
"""matplotlib drawing the plot scenes of bench/output.cpp from the data files the benchmark
wrote into DIR (contour.dat, surface.dat, curve.dat), saved as SVG and PDF at 600 x 400
pixels (96 per inch) with matplotlib's defaults. Prints "<scene> <svg|pdf> <bytes>" per file.
Usage: matplotlib_peer.py DIR"""

import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402


def grid(path):
    """The gnuplot-style blocks of "x y z" lines as x, y vectors and a z[y][x] array."""
    blocks = open(path).read().strip().split("\n\n")
    rows = [np.loadtxt(block.splitlines()) for block in blocks]
    x = rows[0][:, 0]
    y = np.array([row[0, 1] for row in rows])
    z = np.array([row[:, 2] for row in rows])
    return x, y, z


def contour(folder):
    x, y, z = grid(os.path.join(folder, "contour.dat"))
    figure, axes = plt.subplots()
    axes.contour(x, y, z, levels=np.linspace(20 / 21, 20, 20), colors="cyan")
    return figure


def hidden(folder):
    x, y, z = grid(os.path.join(folder, "surface.dat"))
    figure = plt.figure()
    axes = figure.add_subplot(projection="3d")
    xs, ys = np.meshgrid(x, y)
    # Faces of the background colour hide what lies behind them: hidden lines removed.
    axes.plot_surface(xs, ys, z, color="white", edgecolor="cyan", linewidth=0.5, shade=False)
    axes.view_init(elev=30, azim=-105)
    axes.set_zlim(0, 2)
    return figure


def curve(folder):
    data = np.loadtxt(os.path.join(folder, "curve.dat"))
    figure, axes = plt.subplots()
    axes.plot(data[:, 0], data[:, 1], color="cyan")
    axes.set_xlim(0, 20)
    axes.set_ylim(-1, 1)
    return figure


def main():
    folder = sys.argv[1]
    for name, draw in (("contour", contour), ("hidden", hidden), ("curve", curve)):
        figure = draw(folder)
        figure.set_size_inches(6.25, 400 / 96)
        for kind in ("svg", "pdf"):
            path = os.path.join(folder, "matplotlib_%s.%s" % (name, kind))
            figure.savefig(path, dpi=96)
            print(name, kind, os.path.getsize(path))
        plt.close(figure)


if __name__ == "__main__":
    main()
