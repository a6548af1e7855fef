"""The figures of bench_python_figures, drawn by the fenplot package and by matplotlib
(Agg) from the same numpy data, each from a new figure to a file: a line of 10^6 points, a
500 x 500 filled contour map with a colour bar, a surface of 60 x 60 nodes (shaded and
coloured by height; and as a wire frame, hidden lines removed in fenplot, not in
matplotlib's plot_wireframe). Called by the
benchmark program, which embeds this interpreter and times run()."""

import os

import numpy as np

OUT = os.environ.get("FENPLOT_BENCH_OUT", "/tmp")
WIDTH, HEIGHT = 640, 480

_x = np.linspace(0, 20, 1_000_000)
LINE = (_x, np.sin(_x) * np.exp(-_x / 10) + 0.01 * np.sin(97 * _x))
_g = np.linspace(-2, 2, 500)
_X, _Y = np.meshgrid(_g, _g)
CONTOUR = (_g, _g, np.sin(3 * _X) * np.cos(2 * _Y) + 0.3 * _X)
_s = np.linspace(-3, 3, 60)
_SX, _SY = np.meshgrid(_s, _s)
SURFACE = (_s, _s, np.exp(-(_SX ** 2 + _SY ** 2) / 3) * np.cos(_SX * _SY / 2))

_fenplot = _plt = None


def _fenplot_figure(kind):
    fig = _fenplot.Figure(WIDTH, HEIGHT)
    if kind == "line":
        fig.plot(*LINE)
    elif kind == "contour":
        try:
            fig.contour(*CONTOUR, levels=12, filled=True, cmap="viridis", colorbar=True)
        except _fenplot.Error:  # a library without filled contours: level lines
            fig.contour(*CONTOUR, levels=12)
    elif kind == "surface":
        fig.surface(*SURFACE, shaded=True, cmap="viridis")
    else:
        fig.surface(*SURFACE)
    return fig


def _matplotlib_figure(kind):
    fig = _plt.figure(figsize=(WIDTH / 100, HEIGHT / 100), dpi=100)
    if kind == "line":
        fig.add_subplot().plot(*LINE)
    elif kind == "contour":
        axes = fig.add_subplot()
        fig.colorbar(axes.contourf(*CONTOUR, levels=12, cmap="viridis"))
    elif kind == "surface":
        fig.add_subplot(projection="3d").plot_surface(*np.meshgrid(SURFACE[0], SURFACE[1]),
                                                      SURFACE[2], cmap="viridis")
    else:
        fig.add_subplot(projection="3d").plot_wireframe(*np.meshgrid(SURFACE[0], SURFACE[1]),
                                                        SURFACE[2])
    return fig


def setup(library):
    """Imports the library; False when it is not installed."""
    global _fenplot, _plt
    try:
        if library == "fenplot":
            import fenplot
            fenplot.use_headless()
            _fenplot = fenplot
        else:
            import matplotlib
            matplotlib.use("Agg")
            import matplotlib.pyplot as plt
            _plt = plt
    except ImportError:
        return False
    return True


def run(library, kind, extension):
    path = os.path.join(OUT, f"python_{library}_{kind}.{extension}")
    if library == "fenplot":
        fig = _fenplot_figure(kind)
        fig.save(path)
        fig.close()
    else:
        fig = _matplotlib_figure(kind)
        fig.savefig(path)
        _plt.close(fig)
