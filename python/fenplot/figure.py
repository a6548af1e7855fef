"""Figures: a graph in a window of its own, drawn off screen until shown, saved as SVG,
PDF or PNG, and shown inline in notebooks."""

import ctypes
import math
import os
import signal
import sys
import threading
import tempfile
import traceback
import warnings
import weakref

import numpy as np

from . import _arrays, _native, _style
from ._native import Error, fenwin, lib

__all__ = ["Figure", "show", "use_headless", "backend"]

_FORMATS = {".svg": _native.FORMAT_SVG, ".pdf": _native.FORMAT_PDF, ".png": _native.FORMAT_PNG}
_FORMAT_NAMES = {"svg": _native.FORMAT_SVG, "pdf": _native.FORMAT_PDF,
                 "png": _native.FORMAT_PNG, "png-exact": _native.FORMAT_PNG_EXACT}
_WM_CLOSE = 16
_MAX_SIDE = 16384

# Windows on the display now, for show(): closing the last one ends its message loop.
_shown = set()


def _procedure(window, message, wparam, lparam):
    # Closing a figure's window hides it: the figure (and its graph) lives on until the
    # program lets it go, so a closed window never leaves a Python object on freed memory.
    if message == _WM_CLOSE:
        fenwin.fenwin_show_window(window, 0)
        _shown.discard(window)
        if not _shown:
            fenwin.fenwin_post_quit(0)
        return 0
    return fenwin.fenwin_default_procedure(window, message, wparam, lparam)


# Kept for the life of the process: the windows call it until they are destroyed.
_c_procedure = _native.WINDOW_PROCEDURE(_procedure)


def _destroy(window):
    _shown.discard(window)
    fenwin.fenwin_destroy_window(window)
    fenwin.fenwin_pump()


def use_headless():
    """Keeps every window of this process off the display (call before the first Figure).

    Returns:
        bool: True when the headless backend is (now) in use; False when another backend
        was already chosen by an earlier window.

    Example:
        >>> fenplot.use_headless()
        True
    """
    return bool(fenwin.fenwin_use_headless())


def backend():
    """The platform backend in use: "headless" or "sdl" (chosen by the first window: the
    display when there is one, unless FENWIN_BACKEND=headless or use_headless() said so).

    Example:
        >>> fenplot.backend()
        'headless'
    """
    return _native.decode(fenwin.fenwin_backend_name())


class Figure:
    """A figure: one graph of width x height pixels, drawn off screen.

    Parameters:
        width, height (int): the size in pixels, 1 to 16384 (default 640 x 480). Saved
            files have this size times their scale.
        caption (str): the window's caption when shown.

    A figure lives until it is closed (close(), a with-block) or collected; whatever is
    left open is released when the interpreter ends.

    Example:
        >>> fig = fenplot.Figure(480, 360)
        >>> fig.save("empty.svg")
    """

    def __init__(self, width=640, height=480, caption="fenplot"):
        _native.check_alive()
        width = _native.int16(width, "width", 1, _MAX_SIDE)
        height = _native.int16(height, "height", 1, _MAX_SIDE)
        self._size = (width, height)
        self._window = self._graph = None
        window = fenwin.fenwin_create_hidden_main_window(_native.text(caption, "caption"),
                                                        width, height, _c_procedure)
        if not window:
            raise Error(-1, f"cannot make a window of {width} x {height} pixels")
        graph = lib.VZOPENGRAPH(window, 0, 0, width, height, 3)
        if not graph:
            fenwin.fenwin_destroy_window(window)
            raise _native.error_for(lib.fenplot_last_error_code() or 1,
                                    "cannot open the figure's graph")
        self._window, self._graph = window, graph
        self._operations, self._labelled, self._next_color = [], [], 0
        self._redraw = None
        self._key = _native.register_release(lambda: _destroy(window))
        self._finalizer = weakref.finalize(self, _native.release, self._key)
        lib.VZSKORPSTYLE(graph, 1)
        lib.VZCLEARWINDOW(graph)

    # ---- life ----
    def _handle(self):
        _native.check_alive()
        if self._graph is None:
            raise Error(-1, "the figure was closed")
        if not fenwin.fenwin_is_window(self._window):
            # Destroyed behind the figure's back (a program's own fenwin calls): its graph
            # went with it.
            self._graph = self._window = None
            self._finalizer.detach()
            raise Error(-1, "the figure's window was destroyed")
        return self._graph

    @property
    def width(self):
        """The width in pixels (it follows a shown window that the user resizes)."""
        if not self.closed:
            self._size = (lib.VZWINDOWWIDTH(self._graph), self._size[1])
        return self._size[0]

    @property
    def height(self):
        """The height in pixels (it follows a shown window that the user resizes)."""
        if not self.closed:
            self._size = (self._size[0], lib.VZWINDOWHEIGHT(self._graph))
        return self._size[1]

    @property
    def closed(self):
        """True once the figure was closed (or the interpreter is ending)."""
        return self._graph is None or not _native._alive

    def close(self):
        """Frees the figure's graph and window; further calls raise Error. Closing twice
        does nothing."""
        self._graph = self._window = None
        self._finalizer()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def __repr__(self):
        state = "closed" if self.closed else f"{self.width}x{self.height}"
        return f"<fenplot.Figure {state}>"

    # ---- titles and view ----
    def _set_text(self, entry, text, what):
        graph = self._handle()
        encoded = None if text is None else _native.text(str(text), what)
        _native.raise_for(entry(graph, encoded), what)
        return self

    def title(self, text):
        """The figure's title, above the plot (None or "" clears it). Set titles before the
        first plot so that the frame leaves room for them. Returns the figure.

        Example:
            >>> fig.title("Damped oscillation").xlabel("t [s]").ylabel("x [m]")
        """
        return self._set_text(lib.fenplot_set_title, text, "title")

    def xlabel(self, text):
        """The title of the x axis (None or "" clears it). Returns the figure.

        Example:
            >>> fig.xlabel("time [s]")
        """
        return self._set_text(lib.fenplot_set_x_title, text, "xlabel")

    def ylabel(self, text):
        """The title of the y axis (None or "" clears it). Returns the figure.

        Example:
            >>> fig.ylabel("amplitude")
        """
        return self._set_text(lib.fenplot_set_y_title, text, "ylabel")

    def zlabel(self, text):
        """The title of the z axis of surfaces (None or "" clears it). Returns the figure.

        Example:
            >>> fig.zlabel("height [m]")
        """
        return self._set_text(lib.fenplot_set_z_title, text, "zlabel")

    def view(self, elevation, azimuth):
        """The view of surfaces in DEGREES (as the C header fenplot_plot.h takes them):
        elevation above the x-y plane (90 looks straight down) and azimuth of the viewer
        around z (-90 looks along +y). Takes effect when the figure is next framed, i.e.
        at its first plot or after clear(). Returns the figure.

        Example:
            >>> fig.view(30, -60).surface(x, y, Z)
        """
        graph = self._handle()
        code = lib.fenplot_set_view(graph, _native.real(elevation, "elevation"),
                                    _native.real(azimuth, "azimuth"))
        _native.raise_for(code, f"view({elevation!r}, {azimuth!r})")
        return self

    # ---- plots of arrays ----
    def _style(self, *arguments, **keywords):
        """The style record of a plot; an automatic colour is taken from the figure's
        palette here (the library's own, in the same order), so that every redraw and the
        legend know the colour each plot got."""
        record = _style.style(*arguments, **keywords)
        if record.color == 0:
            record.color = _style.palette(self._next_color)
            self._next_color += 1
        return record

    def _draw(self, operation, what, style=None):
        """Runs a plot and keeps it for redraws (a shown window that zooms, pans or is
        resized draws the figure anew from these); the arrays are kept, not copied."""
        _native.raise_for(operation(), what)
        self._operations.append(operation)
        if style is not None and style.label:
            self._labelled.append(style)
        return self

    def plot(self, x, y=None, *, color=None, linestyle=None, linewidth=None, marker=None,
             label=None, ls=None, lw=None, c=None):
        """A curve through the points (x[k], y[k]).

        Parameters:
            x, y: 1-D arrays of n reals (lists, any array numpy.asarray takes); plot(y) alone
                takes x = 0, 1, ..., n - 1. float64 arrays are read in place, strided views
                too; others are converted once. A NaN or infinity breaks the line.
            color (c): a name ("red", "navy", "k"), "#rrggbb", or (r, g, b) in 0..1 or
                0..255; default: the next colour of the figure's palette.
            linestyle (ls): "-" (default), "--", ":", "-.", or "none" (marks only).
            linewidth (lw): in pixels (default 1).
            marker: None (default), "o", "s", "^", ".", "+", "x", "circle", "square",
                "triangle" (the last three open).
            label: the curve's name in the legend.

        The first plot of a figure fits the axes to its data; later plots draw into the
        same frame. Curves with far more points than pixel columns are drawn column by
        column, so 10^7 points cost one pass. Returns the figure.

        Raises:
            ValueError: x and y of different shapes, or not 1-D.

        Example:
            >>> x = numpy.linspace(0, 10, 500)
            >>> fig.plot(x, numpy.sin(x), label="sin", color="navy", linestyle="--")
        """
        if y is None:
            x, y = None, x
        style = self._style(_either(color, c, "color", "c"),
                            _either(linestyle, ls, "linestyle", "ls"),
                            _either(linewidth, lw, "linewidth", "lw"), marker, label)
        return self._xy(lib.fenplot_plot_curve_strided, x, y, style, "plot")

    def scatter(self, x, y, *, color=None, marker="o", label=None, c=None):
        """A mark at each point (x[k], y[k]) where both are finite.

        Parameters:
            x, y: 1-D arrays of n reals (read in place when float64).
            color (c): as for plot(); default the next palette colour.
            marker: "o" (default, filled circle), "s", "^", ".", "+", "x", "circle",
                "square", "triangle".
            label: the name in the legend.

        Returns the figure.

        Example:
            >>> rng = numpy.random.default_rng(1)
            >>> fig.scatter(rng.normal(size=200), rng.normal(size=200), color="crimson")
        """
        style = self._style(_either(color, c, "color", "c"), None, None, marker, label)
        return self._xy(lib.fenplot_plot_points_strided, x, y, style, "scatter")

    def _xy(self, entry, x, y, style, what):
        graph = self._handle()
        y_array, y_pointer, y_stride = _arrays.strided(y, "y")
        n = y_array.shape[0]
        if x is None:
            x_array, x_pointer, x_stride = None, None, 0
        else:
            x_array, x_pointer, x_stride = _arrays.strided(x, "x")
            if x_array.shape != y_array.shape:
                raise ValueError(f"y must have the shape of x, {x_array.shape}; got shape "
                                 f"{y_array.shape}")
        return self._draw(_Plot((x_array, y_array), entry, graph, x_pointer, x_stride,
                                y_pointer, y_stride, n, ctypes.byref(style)), what, style)

    def hist(self, samples, bins=None, *, color=None, edgecolor=None, label=None):
        """A histogram of samples: bars from 0 to each bin's count.

        Parameters:
            samples: a 1-D array of n reals (read in place when float64, strided views
                too); NaN and infinities are left out.
            bins: None (default: the larger of Sturges' and Scott's rules, at most 1000
                bins), a number of equal bins over the samples' range, or the bin edges
                (finite, non-decreasing, at least 2; samples outside are left out).
            color: the bars' fill (default the next palette colour); edgecolor: their
                outline (default the axes' colour).
            label: the name in the legend.

        Returns the figure.

        Example:
            >>> samples = numpy.random.default_rng(0).normal(size=10000)
            >>> fig.hist(samples, bins=40, color="steelblue")
        """
        graph = self._handle()
        if not _native.HISTOGRAM:
            raise Error(-2, "histograms need a newer fenplot library")
        array, pointer, stride = _arrays.strided(samples, "samples")
        style = self._style(color, None, None, None, label, edgecolor)
        if bins is None or (isinstance(bins, (int, np.integer)) and not isinstance(bins, bool)):
            count = 0 if bins is None else int(bins)
            if count < 0 or (bins is not None and count == 0):
                raise ValueError(f"bins must be a positive number of bins, not {bins!r}")
            return self._draw(_Plot((array,), lib.fenplot_plot_histogram_strided, graph, pointer,
                                    stride, array.shape[0], count, ctypes.byref(style)),
                              "hist", style)
        edges = _arrays.vector(bins, "bins", 2)
        contiguous = _arrays.vector(array, "samples")
        return self._draw(_Plot((contiguous, edges), lib.fenplot_plot_histogram_edges, graph,
                                _arrays.pointer(contiguous), contiguous.shape[0],
                                _arrays.pointer(edges), edges.shape[0], ctypes.byref(style)),
                          "hist", style)

    def plot_expr(self, expression, n=10000, *, color=None, linestyle=None, linewidth=None,
                  label=None, ls=None, lw=None, c=None, **variable):
        """A curve of an expression text in one variable, evaluated in the library (block
        evaluator) at n even steps over the range.

        Parameters:
            expression (str): the formula in the variable, as fenplot.evaluate() takes it.
            n (int): the number of points, both ends included (default 10000; any size).
            **variable: the variable's name and range, for example x=(0.01, 1).
            color, linestyle, linewidth, label: as for plot().

        A point where the expression cannot be evaluated breaks the curve.

        Returns the figure.

        Raises:
            Error: the expression does not compile, or no point can be evaluated.

        Example:
            >>> fig.plot_expr("sin(1/x)", x=(0.01, 1))
        """
        graph = self._handle()
        if not _native.HISTOGRAM:
            raise Error(-2, "plots of expressions need a newer fenplot library")
        name, low, high = _one_range(variable)
        count = _positive_count(n, "n")
        style = self._style(_either(color, c, "color", "c"),
                            _either(linestyle, ls, "linestyle", "ls"),
                            _either(linewidth, lw, "linewidth", "lw"), None, label)
        text = _native.text(expression, "expression")
        return self._draw(_Plot((), lib.fenplot_plot_curve_expr, graph, text,
                                _native.text(name, "variable name"), low, high, count,
                                ctypes.byref(style)), f"plot_expr({expression!r})", style)

    def contour_expr(self, expression, n=100, levels=10, *, color=None, linestyle=None,
                     linewidth=None, label=None, **variables):
        """Contour lines of an expression text in two variables, sampled in the library
        (block evaluator) on an n x n grid (or n = (nx, ny)) over their ranges.

        Parameters:
            expression (str): the formula, as fenplot.evaluate() takes it.
            n: the grid's nodes per axis (default 100), or (nx, ny); any size.
            levels (int): the number of levels, evenly spaced inside the values' range.
            **variables: the two variables and their ranges, x first: x=(-2, 2), y=(-1, 3).
            color, linestyle, linewidth, label: as for plot().

        Returns the figure.

        Example:
            >>> fig.contour_expr("10*(y - x^2)^2 + (1 - x)^2", x=(-2, 2), y=(-1, 3), levels=12)
        """
        graph = self._handle()
        if not _native.HISTOGRAM:
            raise Error(-2, "plots of expressions need a newer fenplot library")
        names, ranges, (nx, ny) = _two_ranges(variables, n)
        count, low, high = _levels(levels)
        style = self._style(color, linestyle, linewidth, None, label)
        return self._draw(_Plot((), lib.fenplot_plot_contour_expr, graph,
                                _native.text(expression, "expression"), *names, *ranges, nx, ny,
                                count, low, high, ctypes.byref(style)),
                          f"contour_expr({expression!r})", style)

    def surface_expr(self, expression, n=40, *, elevation=None, azimuth=None, color=None,
                     edgecolor=None, linestyle=None, linewidth=None, label=None, **variables):
        """A hidden-line surface of an expression text in two variables, sampled in the
        library on an n x n grid (or n = (nx, ny)) over their ranges.

        Parameters:
            expression (str): the formula, as fenplot.evaluate() takes it.
            n: the grid's nodes per axis (default 40), or (nx, ny).
            **variables: the two variables and their ranges, x first: x=(-3, 3), y=(-3, 3).
            elevation, azimuth, color, edgecolor, linestyle, linewidth, label: as for
                surface().

        Returns the figure.

        Example:
            >>> fig.surface_expr("exp(-(x^2 + y^2) / 2)", x=(-3, 3), y=(-3, 3))
        """
        graph = self._handle()
        if not _native.HISTOGRAM:
            raise Error(-2, "plots of expressions need a newer fenplot library")
        names, ranges, (nx, ny) = _two_ranges(variables, n)
        if elevation is not None or azimuth is not None:
            self.view(60 if elevation is None else elevation, -75 if azimuth is None else azimuth)
        style = self._style(color, linestyle, linewidth, None, label, edgecolor)
        return self._draw(_Plot((), lib.fenplot_plot_surface_expr, graph,
                                _native.text(expression, "expression"), *names, *ranges, nx, ny,
                                ctypes.byref(style)), f"surface_expr({expression!r})", style)

    def revolution(self, profile, radius=None, *, n=64, sectors=36, hidden=True, color=None,
                   edgecolor=None, **variable):
        """A surface of revolution: a profile radius r(z) turned about the vertical z axis,
        hidden lines removed (the library's numbered revolution plots).

        Parameters:
            profile: the heights z, a 1-D array (with radius), or an expression text of the
                radius in one variable (with its range, for example z=(-3.14, 3.14)).
            radius: the radii r[k] at the heights z[k] (arrays; at most 6550 points, the
                library's array limit).
            n (int): the expression's sample count (default 64, 2 to 6550).
            sectors (int): steps of the full turn (default 36, at least 2).
            hidden (bool): hidden lines removed (default), or False: the two-colour mesh.
            color, edgecolor: the outer and the inner side.

        Draws on a frame of its own (ranges fitted, axes in a box): use a figure of its
        own. View angles as for surface() (view() before the plot). Returns the figure.

        Example:
            >>> fig.revolution("2 + sin(z)", z=(-numpy.pi, numpy.pi))
        """
        graph = self._handle()
        sectors = _native.int16(sectors, "sectors", 2, 32767)
        mode = 4 if hidden else 3
        first = _style.color(color) or _style.palette(self._next_color)
        if not color:
            self._next_color += 1
        second = _style.color(edgecolor, "edgecolor") or _style.rgb(80, 80, 255)
        first, second = first & 0xFFFFFF, second & 0xFFFFFF
        lib.VZSETGRAPHPARAM(graph, 131, 3)
        # Room for the box's numbers and a title: the numbered plots keep the margins set.
        lib.VZSETMARGINS(graph, 50, 36, 24, 30)
        if isinstance(profile, (str, bytes)):
            if radius is not None:
                raise TypeError("an expression profile takes no radius array")
            name, low, high = _one_range(variable)
            count = _native.int16(n, "n", 2, _native.ARRAY_LIMIT)
            text = _native.text(profile, "profile")
            return self._draw(_Plot((), lib.VZDRAWREVOLUTION, graph, text,
                                    _native.text(name, "variable name"), low, high, count,
                                    sectors, mode, first, second, 3), "revolution")
        if variable:
            raise TypeError(f"unexpected keywords {', '.join(variable)} with array profiles")
        if radius is None:
            raise TypeError("revolution(z, r) needs the radii too")
        z = _arrays.vector(profile, "z", 2)
        r = _arrays.vector(radius, "radius", 2)
        _arrays.same_length("z", z, "radius", r)
        if z.shape[0] > _native.ARRAY_LIMIT:
            raise ValueError(f"a profile has at most {_native.ARRAY_LIMIT} points (the "
                             f"library's array limit), not {z.shape[0]}")
        return self._draw(_Revolution(graph, z, r, sectors, mode, first, second), "revolution")

    def contour(self, *args, levels=10, filled=False, cmap=None, colorbar=False, labels=False,
                extend="neither", vmin=None, vmax=None, color=None, linestyle=None,
                linewidth=None, label=None):
        """A contour map of a grid: contour(Z) or contour(x, y, Z).

        Parameters:
            x, y: the axes, 1-D of len nx and ny (non-decreasing), or the 2-D arrays of
                numpy.meshgrid(x, y); default 0, 1, ...
            Z: the values, shape (ny, nx): numpy's meshgrid layout, Z[j, i] at (x[i], y[j]).
                Read in place when C-contiguous float64. Level lines need finite values;
                filled maps leave NaN cells empty.
            levels: a number of levels (default 10), or the level values (increasing).
                Level lines with a number: evenly spaced inside the values' range; filled
                maps and labelled lines: about that many levels at round numbers.
            filled (bool): bands between the levels filled through the colour map.
            cmap: the colour map of filled bands: "viridis" (default), "magma", "inferno",
                "plasma", "cividis", "coolwarm", "greys", or a list of colours.
            colorbar (bool): a colour bar right of the plot (filled maps).
            labels (bool): the levels' values written along the lines (filled maps: lines
                on the band edges too).
            extend: filled maps: "neither" (default), "min", "max" or "both" fill below
                the lowest / above the highest level too.
            vmin, vmax: the values at the colour map's ends (default the data's range).
            color, linestyle, linewidth, label: the lines, as for plot().

        Returns the figure.

        Raises:
            ValueError: Z not of shape (len(y), len(x)), a grid below 2 x 2, bad levels.
            Error: 20804 for values that are not finite (level lines).

        Example:
            >>> x = numpy.linspace(-2, 2, 200); y = numpy.linspace(-1, 3, 200)
            >>> X, Y = numpy.meshgrid(x, y)
            >>> Z = (1 - X)**2 + 10 * (Y - X**2)**2
            >>> fig.contour(X, Y, Z, levels=12, filled=True, cmap="viridis", colorbar=True)
        """
        graph = self._handle()
        x, y, z = _grid_arguments(args, "contour")
        if extend not in _EXTEND:
            raise ValueError(f"extend must be one of {', '.join(_EXTEND)}, not {extend!r}")
        if not filled and (cmap is not None or colorbar or extend != "neither"):
            raise ValueError("cmap, colorbar and extend go with filled=True")
        if filled or labels:
            return self._color_contour(graph, x, y, z, levels, filled, cmap, colorbar, labels,
                                        extend, vmin, vmax, color, linestyle, linewidth, label)
        count, low, high = _levels(levels)
        style = self._style(color, linestyle, linewidth, None, label)
        entry, grid, kept = _grid_entry("fenplot_plot_contour", x, y, z)
        return self._draw(_Plot(kept, entry, graph, *grid, count, low, high,
                                ctypes.byref(style)), "contour", style)

    def _color_contour(self, graph, x, y, z, levels, filled, cmap, colorbar, labels, extend,
                        vmin, vmax, color, linestyle, linewidth, label):
        _need_color()
        values, count = _level_values(levels)
        pointer = _arrays.pointer(values) if values is not None else None
        if filled:
            # Lines in the axes' colour unless given: the palette is for data, not edges.
            style = _style.style(color, linestyle, linewidth, None, label)
            color_map = _style.ColorMap(cmap, vmin, vmax, data=z)
            flags = (_native.COLOR_BAR * bool(colorbar) | _EXTEND[extend] |
                     (_native.LEVEL_LINES | _native.LEVEL_LABELS) * bool(labels))
            entry, grid, kept = _grid_entry("fenplot_plot_filled_contour", x, y, z)
            return self._draw(_Plot(kept + (values, color_map), entry, graph, *grid, pointer,
                                    count, color_map.handle, flags, ctypes.byref(style)),
                              "contour", style)
        style = self._style(color, linestyle, linewidth, None, label)
        entry, grid, kept = _grid_entry("fenplot_plot_contour_labels", x, y, z)
        return self._draw(_Plot(kept + (values,), entry, graph, *grid, pointer, count, 0.0,
                                ctypes.byref(style)), "contour", style)

    def heatmap(self, *args, cmap=None, vmin=None, vmax=None, colorbar=False, smooth=False,
                log=False):
        """A heat map of a grid: heatmap(Z) or heatmap(x, y, Z), one cell per value around
        its node (or smooth=True: an image interpolated between the nodes).

        Parameters:
            x, y, Z: as for contour(); Z[j, i] at (x[i], y[j]); a grid may be 1 wide. NaN
                cells take the map's "bad" colour (magenta).
            cmap: "viridis" (default), "magma", "inferno", "plasma", "cividis",
                "coolwarm", "greys", or a list of colours.
            vmin, vmax: the values at the map's ends (default the data's range).
            colorbar (bool): a colour bar right of the plot.
            smooth (bool): interpolate between the nodes.
            log (bool): a logarithmic colour scale (values above 0).

        Returns the figure.

        Example:
            >>> Z = numpy.random.default_rng(0).normal(size=(40, 60))
            >>> fig.heatmap(Z, cmap="coolwarm", colorbar=True)
        """
        graph = self._handle()
        _need_color()
        x, y, z = _grid_arguments(args, "heatmap", minimum=1)
        color_map = _style.ColorMap(cmap, vmin, vmax, log, data=z)
        flags = _native.COLOR_BAR * bool(colorbar) | _native.SMOOTH * bool(smooth)
        entry, grid, kept = _grid_entry("fenplot_plot_heat_map", x, y, z)
        return self._draw(_Plot(kept + (color_map,), entry, graph, *grid, color_map.handle,
                                flags, None), "heatmap")

    def legend(self, loc="best"):
        """The legend of the curves and points drawn with a label: a framed box with a
        sample and the label of each.

        Parameters:
            loc: "best" (default: where it covers the least), "upper right", "upper left",
                "lower left", "lower right", or the numbers 0 to 4 in that order.

        Returns the figure.

        Example:
            >>> fig.plot(x, numpy.sin(x), label="sin").plot(x, numpy.cos(x), label="cos")
            >>> fig.legend("lower left")
        """
        graph = self._handle()
        _need_color()
        corner = _LOCATIONS.get(loc, loc)
        if isinstance(corner, bool) or corner not in range(5):
            raise ValueError(f"loc must be one of {', '.join(map(repr, _LOCATIONS))} or 0..4, "
                             f"not {loc!r}")
        return self._draw(_Plot((), lib.fenplot_legend, graph, corner), "legend")

    def surface(self, *args, elevation=None, azimuth=None, shaded=False, cmap=None,
                light=None, mesh=None, vmin=None, vmax=None, color=None, edgecolor=None,
                linestyle=None, linewidth=None, label=None):
        """A surface of a grid: surface(Z) or surface(x, y, Z). By default a wire frame
        with hidden lines removed; shaded=True or a cmap fills its facets.

        Parameters:
            x, y, Z: as for contour(): Z of shape (len(y), len(x)), Z[j, i] at (x[i], y[j]).
            elevation, azimuth: the view in DEGREES, as fenplot_plot.h takes them: elevation
                is the tilt away from looking straight down (0 looks down on the x-y plane,
                90 looks along it; default 60), azimuth turns the viewer about z (-90 looks
                along +y; default -75). Given here, they apply when this plot frames the
                figure (its first plot; see view()).
            shaded (bool): facets lit by a light (from the viewer's upper left, or `light`).
            cmap: facets coloured by height through a colour map (see contour()).
            light: (x, y, z), the direction towards the light, in the axes' units.
            mesh (bool): the facets' edges on top (filled surfaces; default True without a
                colour map, False with one).
            vmin, vmax: the colour map's ends (default the data's range).
            color: the wire frame's upper side, or the facets without a cmap; edgecolor:
                the underside's lines, or the mesh of filled surfaces.
            linestyle, linewidth, label: the wire frame's lines, as for plot().

        Returns the figure.

        Example:
            >>> x = y = numpy.linspace(-3, 3, 40)
            >>> X, Y = numpy.meshgrid(x, y)
            >>> fig.surface(x, y, numpy.exp(-(X**2 + Y**2) / 2), shaded=True, cmap="viridis")
        """
        graph = self._handle()
        x, y, z = _grid_arguments(args, "surface")
        if elevation is not None or azimuth is not None:
            self.view(60 if elevation is None else elevation, -75 if azimuth is None else azimuth)
        if shaded or cmap is not None:
            _need_color()
            style = self._style(color, linestyle, linewidth, None, label, edgecolor)
            color_map = _style.ColorMap(cmap, vmin, vmax, data=z) if cmap is not None else None
            direction = None
            if light is not None:
                direction = _arrays.vector(light, "light")
                if direction.shape != (3,):
                    raise ValueError(f"light must be (x, y, z), shape (3,); got shape "
                                     f"{direction.shape}")
            mesh = (cmap is None) if mesh is None else mesh
            flags = _native.LIGHT * bool(shaded) | _native.MESH * bool(mesh)
            entry, grid, kept = _grid_entry("fenplot_plot_shaded_surface", x, y, z)
            return self._draw(_Plot(kept + (color_map, direction), entry, graph, *grid,
                                    color_map.handle if color_map else None,
                                    _arrays.pointer(direction) if direction is not None else None,
                                    flags, ctypes.byref(style)), "surface", style)
        style = self._style(color, linestyle, linewidth, None, label, edgecolor)
        entry, grid, kept = _grid_entry("fenplot_plot_surface", x, y, z)
        return self._draw(_Plot(kept, entry, graph, *grid, ctypes.byref(style)), "surface",
                          style)

    # ---- output ----
    def clear(self):
        """Erases everything drawn and forgets the frame: the next plot fits its axes anew.
        Returns the figure."""
        _native.raise_for(lib.fenplot_clear(self._handle()), "clear")
        self._operations, self._labelled, self._next_color = [], [], 0
        return self

    def save(self, path, scale=1.0, format=None):
        """Writes the figure to a file.

        Parameters:
            path (str or os.PathLike): the file; its extension (.svg, .pdf, .png) gives the
                format unless `format` does.
            scale (float): the size as a multiple of the figure's (2 for a 1280 x 960 PNG of
                a 640 x 480 figure); any positive value up to 32767 pixels a side.
            format (str): "svg", "pdf", "png" (anti-aliased, drawn from the figure's vectors)
                or "png-exact" (the window's own pixels, unscaled pixel for pixel).

        SVG keeps texts as text, PDF keeps them selectable. A file is written whole or not
        at all (an existing file stays as it was when a save fails).

        Raises:
            Error: the file cannot be written (code -5), a bad scale (-4).
            ValueError: an unknown extension or format.

        Example:
            >>> fig.save("figure.pdf")
            >>> fig.save("figure.png", scale=2)
        """
        graph = self._handle()
        path = os.fspath(path)
        if format is None:
            extension = os.path.splitext(os.fsdecode(path))[1].lower()
            if extension not in _FORMATS:
                raise ValueError(f"cannot tell the format of {path!r}: give a .svg, .pdf or "
                                 f".png name, or format=")
            code_format = _FORMATS[extension]
        else:
            if format not in _FORMAT_NAMES:
                raise ValueError(f"format must be one of {', '.join(_FORMAT_NAMES)}, not "
                                 f"{format!r}")
            code_format = _FORMAT_NAMES[format]
        scale = _native.real(scale, "scale")
        result = lib.fenplot_save_graph_scaled(graph, os.fsencode(path), code_format, scale)
        message = _native.decode(lib.fenplot_output_message(result))
        if result < 0:
            raise Error(result, f"{message}: {os.fsdecode(path)}")
        if result in (_native.OUTPUT_AS_IMAGE, _native.OUTPUT_UNRECORDED):
            warnings.warn(f"{os.fsdecode(path)}: {message}", stacklevel=2)

    def _image(self, extension):
        with tempfile.TemporaryDirectory(prefix="fenplot-") as folder:
            path = os.path.join(folder, "figure" + extension)
            with warnings.catch_warnings():
                warnings.simplefilter("ignore")
                self.save(path)
            with open(path, "rb") as file:
                return file.read()

    def _repr_png_(self):
        """The figure as PNG bytes, for notebooks (IPython shows it inline)."""
        if self.closed:
            return None
        return self._image(".png")

    def _repr_svg_(self):
        """The figure as an SVG text, for notebooks."""
        if self.closed:
            return None
        return self._image(".svg").decode("utf-8")

    # ---- on screen ----
    def show(self, block=True):
        """Shows the figure in a window on the display.

        With a display (the "sdl" backend) the window appears, drawn smoothly; the mouse
        wheel zooms about the cursor, a left drag pans (rotates a surface), a right drag
        zooms into a box, Home goes back, Ctrl+S saves, q closes; the figure follows the
        window's size. With block=True, show returns when the window is closed; closing
        hides it and the figure stays usable. In a notebook the figure is shown inline
        instead; headless (no display, or use_headless()) show returns at once.

        Example:
            >>> fig.show()
        """
        graph = self._handle()
        if _in_notebook():
            from IPython.display import display
            display(self)
            return
        lib.VZDISPATCHTOWINDOW(graph)
        if backend() == "headless":
            fenwin.fenwin_pump()
            return
        self._plot_window()
        fenwin.fenwin_show_window(self._window, 1)
        _shown.add(self._window)
        fenwin.fenwin_pump()
        if block:
            _run()

    def _plot_window(self):
        """The plot window's interaction, once: smooth drawing, zoom and pan through
        redraws of the kept plot calls, and the graph following its window's size."""
        if self._redraw is not None or not _native.WINDOW:
            return
        figure = weakref.ref(self)

        def redraw(graph, view, user):
            target = figure()
            if target is None or target.closed or not view:
                return
            try:
                target._draw_view(view.contents)
            except Exception:  # nothing may unwind through the library
                traceback.print_exc()

        self._redraw = _native.REDRAW_FUNCTION(redraw)
        graph = self._graph
        lib.fenplot_window_enable(graph, 1)
        lib.fenplot_window_set_smooth(graph, 1)
        lib.fenplot_window_set_redraw(graph, self._redraw, None)
        lib.fenplot_window_follow_parent(graph, 0.0, 0.0, 1.0, 1.0)

    def _draw_view(self, view):
        """Draws every kept plot for a view of the plot window: the first view as at first
        (framed afresh, which also fits a new window size), others in its ranges."""
        graph = self._graph
        if view.first:
            lib.fenplot_clear(graph)
        else:
            lib.VZCLEARWINDOW(graph)
            if view.space:
                lib.VZSETRANGES3(graph, view.x_low, view.x_high, view.y_low, view.y_high,
                                 view.z_low, view.z_high)
                lib.VZSETVIEWANGLES(graph, math.radians(view.elevation),
                                    math.radians(view.azimuth))
            else:
                lib.VZSETRANGES(graph, view.x_low, view.x_high, view.y_low, view.y_high)
            lib.VZSETSCALES(graph)
            lib.VZDRAWAXES(graph)
            lib.VZLABELAXES(graph)
        for operation in self._operations:
            operation()
        lib.VZDISPATCHTOWINDOW(graph)


class _Plot:
    """One plot call of a figure: the C entry with its arguments, and the arrays they point
    into, kept alive (not copied) for as long as the figure may draw again."""

    __slots__ = ("arrays", "entry", "arguments")

    def __init__(self, arrays, entry, *arguments):
        self.arrays, self.entry, self.arguments = arrays, entry, arguments

    def __call__(self):
        return self.entry(*self.arguments)


class _Revolution:
    """The numbered revolution plot of array profiles: the library's own arrays, filled
    from the caller's at each draw and freed after it."""

    def __init__(self, graph, z, r, sectors, mode, first, second):
        self.graph, self.z, self.r = graph, z, r
        self.settings = (sectors, mode, first, second)

    def __call__(self):
        n = self.z.shape[0]
        arrays = [lib.VZNEWARRAY1(n), lib.VZNEWARRAY1(n)]
        try:
            if not all(arrays):
                return lib.fenplot_last_error_code() or 1
            for handle, values in zip(arrays, (self.z, self.r)):
                ctypes.memmove(lib.VZGETARRAYADDRESS(handle), values.ctypes.data, 8 * n)
            sectors, mode, first, second = self.settings
            return lib.VZDRAWREVOLUTIONARRAY(self.graph, arrays[0], arrays[1], n, sectors, mode,
                                             first, second, 3)
        finally:
            for handle in arrays:
                lib.VZDISPOSEARRAY(handle)


def _one_range(variable):
    if len(variable) != 1:
        raise TypeError("give the variable and its range as one keyword, e.g. x=(0, 1)")
    (name, span), = variable.items()
    try:
        low, high = (_native.real(v, name) for v in span)
    except (TypeError, ValueError):
        raise TypeError(f"{name} must be a range (low, high), not {span!r}") from None
    if not (np.isfinite(low) and np.isfinite(high)):
        raise ValueError(f"the range of {name} must be finite, not {span!r}")
    return name, low, high


def _two_ranges(variables, n):
    """(encoded names, (x_from, x_to, y_from, y_to), (nx, ny)) of the expression grids."""
    if len(variables) != 2:
        raise TypeError("give the two variables and their ranges as keywords, e.g. "
                        "x=(-1, 1), y=(0, 2)")
    names, ranges = [], []
    for name, span in variables.items():
        _, low, high = _one_range({name: span})
        names.append(_native.text(name, "variable name"))
        ranges += [low, high]
    sizes = (n, n) if isinstance(n, (int, np.integer)) and not isinstance(n, bool) else tuple(n)
    if len(sizes) != 2:
        raise ValueError(f"n must be a count or (nx, ny), not {n!r}")
    return names, ranges, tuple(_positive_count(v, "n") for v in sizes)


def _positive_count(value, what):
    if isinstance(value, bool) or not isinstance(value, (int, np.integer)) or value < 2:
        raise ValueError(f"{what} must be a whole number of at least 2, not {value!r}")
    return int(value)


def _pointers(*arrays):
    return [_arrays.pointer(a) for a in arrays]


def _grid_entry(name, x, y, z):
    """The entry of a grid plot and its leading arguments (after the graph): the _strided
    form with Z's own strides (Z read in place), or, from a library without it, the
    contiguous form on a contiguous copy. Returns (entry, arguments, arrays to keep)."""
    if _native.STRIDED_GRIDS:
        row, step = _arrays.grid_strides(z)
        address = ctypes.cast(z.ctypes.data, _native.p_double)
        return (getattr(lib, name + "_strided"),
                [_arrays.pointer(x), 1, _arrays.pointer(y), 1, address, row, step, x.shape[0],
                 y.shape[0]], (x, y, z))
    z = np.ascontiguousarray(z)
    return getattr(lib, name), [*_pointers(x, y, z), x.shape[0], y.shape[0]], (x, y, z)


def _either(value, alias, name, alias_name):
    if value is not None and alias is not None:
        raise TypeError(f"give {name} or {alias_name}, not both")
    return value if value is not None else alias


_EXTEND = {"neither": 0, "min": 8, "max": 16, "both": 24}
_LOCATIONS = {"best": 0, "upper right": 1, "upper left": 2, "lower left": 3, "lower right": 4}


def _need_color():
    if not _native.COLOR:
        raise Error(-2, "colour maps, filled contours, heat maps and legends need a newer "
                    "fenplot library")


def _level_values(levels):
    """(values or None, count) of the colour plots: a count asks for about that many round
    levels; values must be finite and increasing, at least two."""
    if isinstance(levels, (int, np.integer)) and not isinstance(levels, bool):
        if not 1 <= levels <= 100000:
            raise ValueError(f"levels must be 1 to 100000 levels, not {levels}")
        return None, int(levels)
    values = _arrays.vector(levels, "levels", 2)
    if not (np.all(np.isfinite(values)) and np.all(np.diff(values) > 0)):
        raise ValueError("level values must be finite and increasing")
    return values, values.shape[0]


def _grid_arguments(args, what, minimum=2):
    if len(args) == 1:
        z = _arrays.grid_values(args[0], "Z")
        if z.ndim != 2:
            raise ValueError(f"Z must be 2-D, shape (ny, nx); got shape {z.shape}")
        return _arrays.grid(np.arange(z.shape[1], dtype=np.float64),
                            np.arange(z.shape[0], dtype=np.float64), z, minimum)
    if len(args) == 3:
        return _arrays.grid(*args, minimum=minimum)
    raise TypeError(f"{what}() takes Z or x, y, Z, not {len(args)} positional arguments")


def _levels(levels):
    """(count, low, high) of fenplot_plot_contour: levels sit at low + k (high - low) /
    (count + 1), k = 1..count; low == high takes the grid's range."""
    if isinstance(levels, (int, np.integer)) and not isinstance(levels, bool):
        if not 1 <= levels <= 32767:
            raise ValueError(f"levels must be 1 to 32767 levels, not {levels}")
        return int(levels), 0.0, 0.0
    values = _arrays.vector(levels, "levels")
    if not np.all(np.isfinite(values)):
        raise ValueError("levels must be finite")
    if values.size == 1:
        return 1, values[0] - 1.0, values[0] + 1.0
    step = (values[-1] - values[0]) / (values.size - 1)
    even = np.linspace(values[0], values[-1], values.size)
    if not step > 0 or not np.allclose(values, even, rtol=0, atol=abs(step) * 1e-9):
        raise ValueError("levels must be increasing and evenly spaced (or give a count)")
    return values.size, values[0] - step, values[-1] + step


def _in_notebook():
    shell = sys.modules.get("IPython")
    try:
        return shell is not None and type(shell.get_ipython()).__name__ == "ZMQInteractiveShell"
    except Exception:
        return False


def _run():
    """The message loop until every shown window is closed. Ctrl+C ends it with
    KeyboardInterrupt, SIGTERM with SystemExit: the loop takes the two signals for its time
    where their action is the default, so Python's own SIGINT handler steps aside."""
    main_thread = threading.current_thread() is threading.main_thread()
    previous = signal.getsignal(signal.SIGINT) if main_thread else None
    if main_thread:
        signal.signal(signal.SIGINT, signal.SIG_DFL)
    try:
        while _shown and _native._alive:
            code = fenwin.fenwin_run()
            if code == 128 + signal.SIGINT:
                raise KeyboardInterrupt
            if code == 128 + signal.SIGTERM:
                raise SystemExit(code)
            if code < 0:
                raise Error(code, "the window's message loop failed")
    finally:
        if main_thread:
            signal.signal(signal.SIGINT, previous)


def show(*figures):
    """Shows the figures given (or none) and waits until every shown window is closed.

    Example:
        >>> fenplot.show(fig1, fig2)
    """
    for figure in figures:
        figure.show(block=False)
    if backend() != "headless":
        _run()
