#!/usr/bin/env python3
"""Draws a contour map and a hidden-line surface headless and saves them as PNG files.

    plots.py [FOLDER]     (default: the current folder)"""

import math
import os
import sys

import fenplot


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    with fenplot.Graph(480, 360) as graph:
        graph.set_margins(60, 20, 20, 40)
        graph.set_graph_param(131, 3)  # axes on a box around the plot area
        graph.contours("10 * (y - x^2)^2 + (1 - x)^2", (-2, 2), (-1, 3), levels=12, high=40)
        graph.save_png(os.path.join(folder, "contours.png"))

        # A surface from Python's own numbers, through the library's arrays.
        x = [-3 + 6 * i / 29 for i in range(30)]
        y = [-3 + 6 * j / 29 for j in range(30)]
        values = [[math.exp(-(a * a + b * b) / 4) * math.cos(a * b / 2) for b in y] for a in x]
        graph.clear()
        graph.set_view_angles(60, -60)
        graph.surface_of(x, y, values)
        graph.save_png(os.path.join(folder, "surface.png"))
    print(f"plots.py: {folder}/contours.png {folder}/surface.png (fenplot {fenplot.version()})")


if __name__ == "__main__":
    main()
