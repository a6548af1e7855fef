"""fenplot from Python: a small wrapper of the C library through ctypes (standard library only).

    import fenplot
    with fenplot.Graph(480, 360) as graph:
        graph.contours("10 * (y - x^2)^2 + (1 - x)^2", (-2, 2), (-1, 3), levels=12, high=40)
        graph.save_png("contours.png")

The library is found through FENPLOT_LIBRARY (the path of libfenplot.so.1), else in the prefix
this module was installed into (PREFIX/share/fenplot/python), else by the dynamic loader's own
search. Failures of the
library come back as FenplotError with the library's code and message."""

import atexit
import ctypes
import ctypes.util
import math
import os
import weakref

__all__ = ["FenplotError", "Array", "Graph", "evaluate", "rgb", "version"]

_c_double, _c_int16, _c_uint8, _c_char_p, _c_void_p = (
    ctypes.c_double, ctypes.c_int16, ctypes.c_uint8, ctypes.c_char_p, ctypes.c_void_p)

# The largest array the library makes (elements).
ARRAY_LIMIT = 6550


# Where a code comes from, for the codes the library returns without a message.
_SOURCES = ((1, 1, "not enough memory"), (10200, 10299, "real-number formatting"),
            (10400, 10499, "expression compiler and evaluator"),
            (10600, 10699, "user coordinates and axes"), (20800, 20899, "scientific plots"),
            (20900, 20999, "numerical methods"), (22010, 22010, "no ODE step made"),
            (24006, 24007, "working copy of a value array"))


class FenplotError(Exception):
    """A failure the library reported: code (as the C API gives it) and its message (empty
    for the codes the library returns without recording a message)."""

    def __init__(self, code, message):
        self.code = code
        self.message = message
        source = next((name for low, high, name in _SOURCES if low <= code <= high), "")
        super().__init__(f"fenplot error {code}: {message or source or 'failed'}")


def _load():
    # Installed as PREFIX/share/fenplot/python/fenplot.py: the library of the same prefix.
    here = os.path.dirname(os.path.abspath(__file__))
    beside = os.path.join(here, "..", "..", "..", "lib", "libfenplot.so.1")
    path = (os.environ.get("FENPLOT_LIBRARY") or (beside if os.path.exists(beside) else None)
            or ctypes.util.find_library("fenplot") or "libfenplot.so.1")
    library = ctypes.CDLL(path)
    # libfenwin came in as libfenplot's dependency; opening it by its name finds that copy.
    return library, ctypes.CDLL("libfenwin.so.1")


_lib, _fenwin = _load()


def _declare(library, name, result, *arguments):
    function = getattr(library, name)
    function.restype = result
    function.argtypes = list(arguments)
    return function


_G = _c_void_p  # graph, array and window handles
_declare(_fenwin, "fenwin_use_headless", ctypes.c_int)
_declare(_fenwin, "fenwin_backend_name", _c_char_p)
_declare(_fenwin, "fenwin_create_main_window", _c_void_p, _c_char_p, ctypes.c_int, ctypes.c_int,
         _c_void_p)
_declare(_fenwin, "fenwin_destroy_window", ctypes.c_int, _c_void_p)
_declare(_fenwin, "fenwin_pump", ctypes.c_int)
_declare(_fenwin, "fenwin_save_png", ctypes.c_int, _c_void_p, _c_char_p)
_declare(_fenwin, "fenwin_pixel", ctypes.c_uint32, _c_void_p, ctypes.c_int, ctypes.c_int)
_default_procedure = ctypes.cast(_fenwin.fenwin_default_procedure, _c_void_p)

_declare(_lib, "VZGETVERSION", _c_int16)
_declare(_lib, "VZRGB", ctypes.c_uint32, _c_int16, _c_int16, _c_int16, _c_int16)
_declare(_lib, "VZOPENGRAPH", _G, _c_void_p, _c_int16, _c_int16, _c_int16, _c_int16,
         ctypes.c_uint16)
_declare(_lib, "VZSKORPSTYLE", None, _G, _c_int16)
_declare(_lib, "VZCLEARWINDOW", None, _G)
_declare(_lib, "VZDISPATCHTOWINDOW", None, _G)
_declare(_lib, "VZSETMARGINS", None, _G, _c_int16, _c_int16, _c_int16, _c_int16)
_declare(_lib, "VZSETGRAPHPARAM", None, _G, _c_int16, _c_int16)
_declare(_lib, "VZSETVIEWANGLES", None, _G, _c_double, _c_double)
_declare(_lib, "VZNEWARRAY1", _G, _c_int16)
_declare(_lib, "VZNEWARRAY2", _G, _c_int16, _c_int16)
_declare(_lib, "VZDISPOSEARRAY", None, _G)
_declare(_lib, "VZGETARRAYADDRESS", ctypes.POINTER(_c_double), _G)
_declare(_lib, "VZDRAWCONTOURS", _c_int16, _G, _c_char_p, _c_char_p, _c_char_p, _c_double,
         _c_double, _c_double, _c_double, _c_int16, _c_int16, _c_int16, _c_double, _c_double,
         _c_uint8, ctypes.c_uint32, _c_uint8)
_declare(_lib, "VZDRAWCONTOURSARRAY", _c_int16, _G, _G, _G, _G, _c_int16, _c_int16, _c_int16,
         _c_double, _c_double, _c_uint8, ctypes.c_uint32, _c_uint8)
_declare(_lib, "VZDRAWSURFACE", _c_int16, _G, _c_char_p, _c_char_p, _c_char_p, _c_double,
         _c_double, _c_double, _c_double, _c_int16, _c_int16, _c_uint8, ctypes.c_uint32,
         ctypes.c_uint32, _c_uint8)
_declare(_lib, "VZDRAWSURFACEARRAY", _c_int16, _G, _G, _G, _G, _c_int16, _c_int16, _c_uint8,
         ctypes.c_uint32, ctypes.c_uint32, _c_uint8)
_declare(_lib, "VZEVALUATE2BYVAR", _c_int16, _c_char_p, _c_char_p, _c_char_p, _c_double,
         _c_double, ctypes.POINTER(_c_double))
_declare(_lib, "fenplot_last_error_code", ctypes.c_int)
_declare(_lib, "fenplot_last_error_message", ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t)


def _text(value, what):
    """A Python string as the library's zero-terminated text."""
    if not isinstance(value, str):
        raise TypeError(f"{what} must be a str, not {type(value).__name__}")
    if "\0" in value:
        raise ValueError(f"{what} must not hold a zero character")
    return value.encode("latin-1")


def _int16(value, what):
    value = int(value)
    if not -32768 <= value <= 32767:
        raise ValueError(f"{what} must lie in -32768..32767, not {value}")
    return value


def _raise_for(code):
    """FenplotError for a nonzero code, with the message the library kept for it."""
    if code == 0:
        return
    message = ""
    if _lib.fenplot_last_error_code() == code:
        size = _lib.fenplot_last_error_message(None, 0)
        buffer = ctypes.create_string_buffer(size + 1)
        _lib.fenplot_last_error_message(buffer, size + 1)
        message = buffer.value.decode("latin-1")
    raise FenplotError(code, message)


def version():
    """The library's version as a string, "1.30"."""
    number = _lib.VZGETVERSION()
    return f"{number // 100}.{number % 100:02d}"


def rgb(red, green, blue):
    """A colour of the library from 0..255 components."""
    return _lib.VZRGB(_int16(red, "red"), _int16(green, "green"), _int16(blue, "blue"), 0)


def evaluate(expression, x=0.0, y=0.0):
    """The value of an expression in x and y, as a float."""
    result = _c_double()
    _raise_for(_lib.VZEVALUATE2BYVAR(_text(expression, "expression"), b"x", b"y", float(x),
                                     float(y), ctypes.byref(result)))
    return result.value


class Array:
    """A real array of the library made from a list of floats (one dimension) or a list of
    equally long lists (two dimensions, values[i][j] is element (i + 1, j + 1))."""

    def __init__(self, values):
        self._handle = None
        rows = [list(row) for row in values] if values and isinstance(values[0], (list, tuple)) \
            else None
        flat = [v for row in rows for v in row] if rows is not None else list(values)
        if rows is not None and len({len(row) for row in rows}) != 1:
            raise ValueError("the rows of a two-dimensional array must be equally long")
        if not flat:
            raise ValueError("an array needs at least one element")
        if len(flat) > ARRAY_LIMIT:
            raise FenplotError(1, f"an array holds at most {ARRAY_LIMIT} elements, not {len(flat)}")
        self.shape = (len(rows), len(rows[0])) if rows is not None else (len(flat),)
        self._handle = (_lib.VZNEWARRAY2(*self.shape) if rows is not None
                        else _lib.VZNEWARRAY1(self.shape[0]))
        if not self._handle:
            _raise_for(_lib.fenplot_last_error_code() or 1)
        elements = _lib.VZGETARRAYADDRESS(self._handle)
        for k, value in enumerate(flat):
            elements[k] = float(value)

    @property
    def handle(self):
        if not self._handle:
            raise ValueError("the array was disposed")
        return self._handle

    def tolist(self):
        """The elements as a list (of lists for two dimensions) of floats."""
        elements = _lib.VZGETARRAYADDRESS(self.handle)
        flat = [elements[k] for k in range(math.prod(self.shape))]
        if len(self.shape) == 1:
            return flat
        columns = self.shape[1]
        return [flat[i * columns:(i + 1) * columns] for i in range(self.shape[0])]

    def dispose(self):
        if self._handle:
            _lib.VZDISPOSEARRAY(self._handle)
            self._handle = None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.dispose()

    def __del__(self):
        # At the interpreter's end the module's globals may be gone before this object;
        # the library frees what is left at exit.
        try:
            self.dispose()
        except Exception:
            pass


# Graphs still open when the interpreter ends are closed before it takes the module apart
# (and long before the C library's own exit work), whatever the user left open.
_open_graphs = weakref.WeakSet()


@atexit.register
def _close_open_graphs():
    for graph in list(_open_graphs):
        graph.close()


class Graph:
    """A graph filling a top-level window of width x height pixels; headless (in memory)
    unless headless=False, which needs a display."""

    def __init__(self, width=480, height=360, headless=True, caption="fenplot"):
        if headless:
            _fenwin.fenwin_use_headless()
        self.width, self.height = _int16(width, "width"), _int16(height, "height")
        self._window = _fenwin.fenwin_create_main_window(_text(caption, "caption"), self.width,
                                                         self.height, _default_procedure)
        self._graph = _lib.VZOPENGRAPH(self._window, 0, 0, self.width, self.height, 3) \
            if self._window else None
        if not self._graph:
            if self._window:
                _fenwin.fenwin_destroy_window(self._window)
            raise FenplotError(0, "the graph window could not be opened")
        _open_graphs.add(self)
        _lib.VZSKORPSTYLE(self._graph, 1)
        self.clear()

    @property
    def backend(self):
        return _fenwin.fenwin_backend_name().decode()

    def _handle(self):
        if not self._graph:
            raise ValueError("the graph was closed")
        return self._graph

    def clear(self):
        _lib.VZCLEARWINDOW(self._handle())

    def set_margins(self, left, top, right, bottom):
        _lib.VZSETMARGINS(self._handle(), _int16(left, "left"), _int16(top, "top"),
                          _int16(right, "right"), _int16(bottom, "bottom"))

    def set_graph_param(self, index, value):
        _lib.VZSETGRAPHPARAM(self._handle(), _int16(index, "index"), _int16(value, "value"))

    def set_view_angles(self, elevation, azimuth):
        """The view from elevation and azimuth in degrees."""
        _lib.VZSETVIEWANGLES(self._handle(), math.radians(elevation), math.radians(azimuth))

    def contours(self, expression, x_range, y_range, nx=40, ny=40, levels=12, low=0.0,
                 high=0.0, color=(0, 0, 255), axes=True, space=False):
        """Contour lines of an expression in x and y at `levels` levels between low and
        high, on an nx by ny grid; the ranges are fitted and, with axes, drawn and labelled."""
        code = _lib.VZDRAWCONTOURS(self._handle(), _text(expression, "expression"), b"x", b"y",
                                   float(x_range[0]), float(x_range[1]), float(y_range[0]),
                                   float(y_range[1]), _int16(nx, "nx"), _int16(ny, "ny"),
                                   _int16(levels, "levels"), float(low), float(high),
                                   2 if space else 1, rgb(*color), 3 if axes else 1)
        _raise_for(code)

    def contours_of(self, x, y, values, levels=12, low=0.0, high=0.0, color=(0, 0, 255),
                    axes=True):
        """Contour lines of values[i][j] over the lists x[i], y[j]."""
        with Array(x) as xs, Array(y) as ys, Array(values) as vs:
            _raise_for(_lib.VZDRAWCONTOURSARRAY(
                self._handle(), xs.handle, ys.handle, vs.handle, len(x), len(y),
                _int16(levels, "levels"), float(low), float(high), 1, rgb(*color),
                3 if axes else 1))

    def surface(self, expression, x_range, y_range, nx=30, ny=30, hidden=True,
                color=(0, 160, 160), under_color=(80, 80, 255), axes=True):
        """The wire-frame surface z = f(x, y), with hidden lines removed unless hidden=False."""
        code = _lib.VZDRAWSURFACE(self._handle(), _text(expression, "expression"), b"x", b"y",
                                  float(x_range[0]), float(x_range[1]), float(y_range[0]),
                                  float(y_range[1]), _int16(nx, "nx"), _int16(ny, "ny"),
                                  4 if hidden else 3, rgb(*color), rgb(*under_color),
                                  3 if axes else 1)
        _raise_for(code)

    def surface_of(self, x, y, values, hidden=True, color=(0, 160, 160),
                   under_color=(80, 80, 255), axes=True):
        """The surface of values[i][j] over the lists x[i], y[j]."""
        with Array(x) as xs, Array(y) as ys, Array(values) as vs:
            _raise_for(_lib.VZDRAWSURFACEARRAY(
                self._handle(), xs.handle, ys.handle, vs.handle, len(x), len(y),
                4 if hidden else 3, rgb(*color), rgb(*under_color), 3 if axes else 1))

    def show(self):
        """Copies the picture to the window."""
        _lib.VZDISPATCHTOWINDOW(self._handle())
        _fenwin.fenwin_pump()

    def pixel(self, x, y):
        """The colour of a window pixel as the platform layer gives it."""
        return _fenwin.fenwin_pixel(self._window, int(x), int(y))

    def save_png(self, path):
        """Shows the picture and writes the window as a PNG file."""
        self.show()
        if not _fenwin.fenwin_save_png(self._window, os.fsencode(path)):
            raise OSError(f"cannot write {path}")

    def close(self):
        """Closes the graph and its window; closing again does nothing."""
        window, self._window, self._graph = getattr(self, "_window", None), None, None
        if window:
            _fenwin.fenwin_destroy_window(window)
        _open_graphs.discard(self)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def __del__(self):
        try:
            self.close()
        except Exception:
            pass
