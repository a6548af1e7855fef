"""Figures: a graph in a window of its own, drawn off screen until shown, saved as SVG,
PDF or PNG, and shown inline in notebooks."""

import os
import tempfile
import warnings
import weakref

from . import _native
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
        self.width = _native.int16(width, "width", 1, _MAX_SIDE)
        self.height = _native.int16(height, "height", 1, _MAX_SIDE)
        self._window = self._graph = None
        window = fenwin.fenwin_create_hidden_main_window(_native.text(caption, "caption"),
                                                        self.width, self.height, _c_procedure)
        if not window:
            raise Error(-1, f"cannot make a window of {self.width} x {self.height} pixels")
        graph = lib.VZOPENGRAPH(window, 0, 0, self.width, self.height, 3)
        if not graph:
            fenwin.fenwin_destroy_window(window)
            raise _native.error_for(lib.fenplot_last_error_code() or 1,
                                    "cannot open the figure's graph")
        self._window, self._graph = window, graph
        self._key = _native.register_release(lambda: _destroy(window))
        self._finalizer = weakref.finalize(self, _native.release, self._key)
        lib.VZSKORPSTYLE(graph, 1)
        lib.VZCLEARWINDOW(graph)

    # ---- life ----
    def _handle(self):
        _native.check_alive()
        if self._graph is None:
            raise Error(-1, "the figure was closed")
        return self._graph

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

    # ---- output ----
    def clear(self):
        """Erases everything drawn (the figure stays)."""
        lib.VZCLEARWINDOW(self._handle())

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

        With a display (the "sdl" backend), the window appears and, with block=True, show
        returns when it is closed; closing hides it and the figure stays usable. Headless
        (no display, or use_headless()) nothing appears and show returns at once.

        Example:
            >>> fig.show()
        """
        graph = self._handle()
        lib.VZDISPATCHTOWINDOW(graph)
        if backend() == "headless":
            fenwin.fenwin_pump()
            return
        fenwin.fenwin_show_window(self._window, 1)
        _shown.add(self._window)
        fenwin.fenwin_pump()
        if block:
            _run()


def _run():
    while _shown and _native._alive:
        fenwin.fenwin_run()


def show(*figures):
    """Shows the figures given (or none) and waits until every shown window is closed.

    Example:
        >>> fenplot.show(fig1, fig2)
    """
    for figure in figures:
        figure.show(block=False)
    if backend() != "headless":
        _run()
