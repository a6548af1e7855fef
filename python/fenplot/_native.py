"""The bundled C libraries through ctypes: loading, declarations, errors, lifetime.

Everything here is private to the package. The libraries are loaded with ctypes.PyDLL, so
each call holds the interpreter lock: the library and its windows are single-threaded, and
two Python threads can never be inside it at once."""

import atexit
import ctypes
import os
import threading

_HERE = os.path.dirname(os.path.abspath(__file__))
_LIBRARY_DIR = os.path.join(_HERE, "_lib")

c_double, c_int, c_int16, c_uint16, c_uint8, c_uint32, c_char_p, c_void_p, c_size_t = (
    ctypes.c_double, ctypes.c_int, ctypes.c_int16, ctypes.c_uint16, ctypes.c_uint8,
    ctypes.c_uint32, ctypes.c_char_p, ctypes.c_void_p, ctypes.c_size_t)
c_ptrdiff = ctypes.c_ssize_t
p_double = ctypes.POINTER(c_double)
p_int16 = ctypes.POINTER(c_int16)


def _load():
    fenwin_path = os.path.join(_LIBRARY_DIR, "libfenwin.so.1")
    fenplot_path = os.path.join(_LIBRARY_DIR, "libfenplot.so.1")
    if not (os.path.exists(fenwin_path) and os.path.exists(fenplot_path)):
        raise ImportError(
            f"fenplot: the bundled libraries are missing from {_LIBRARY_DIR}; install the "
            "package with pip (pip install --no-build-isolation ./python), which builds them")
    # fenwin first, by its full path: libfenplot's dependency on it then resolves to this
    # copy whatever the loader's search path holds.
    fenwin = ctypes.PyDLL(fenwin_path)
    return fenwin, ctypes.PyDLL(fenplot_path)


fenwin, lib = _load()

# True until the package's exit hook has released everything; afterwards no call reaches
# the libraries (their own exit runs after the interpreter's).
_alive = True
_lock = threading.RLock()


def declare(library, name, result, *arguments, optional=False):
    """The function `name` of `library` with its C signature; None when optional and absent."""
    try:
        function = getattr(library, name)
    except AttributeError:
        if optional:
            return None
        raise
    function.restype = result
    function.argtypes = list(arguments)
    return function


WINDOW_PROCEDURE = ctypes.CFUNCTYPE(ctypes.c_ssize_t, c_void_p, c_uint32, ctypes.c_size_t,
                                    ctypes.c_ssize_t)
REAL_FUNCTION = ctypes.CFUNCTYPE(c_double, c_double)
REAL_FUNCTION0 = ctypes.CFUNCTYPE(c_double)

# ---- fenwin ----
declare(fenwin, "fenwin_use_headless", c_int)
declare(fenwin, "fenwin_backend_name", c_char_p)
declare(fenwin, "fenwin_create_hidden_main_window", c_void_p, c_char_p, c_int, c_int,
        WINDOW_PROCEDURE)
declare(fenwin, "fenwin_show_window", c_int, c_void_p, c_int)
declare(fenwin, "fenwin_destroy_window", c_int, c_void_p)
declare(fenwin, "fenwin_is_window", c_int, c_void_p)
declare(fenwin, "fenwin_default_procedure", ctypes.c_ssize_t, c_void_p, c_uint32,
        ctypes.c_size_t, ctypes.c_ssize_t)
declare(fenwin, "fenwin_run", c_int)
declare(fenwin, "fenwin_pump", c_int)
declare(fenwin, "fenwin_post_quit", None, c_int)
declare(fenwin, "fenwin_client_size", c_int, c_void_p, ctypes.POINTER(c_int),
        ctypes.POINTER(c_int))

# ---- library frame, graphs ----
declare(lib, "VZGETVERSION", c_int16)
declare(lib, "VZRGB", c_uint32, c_int16, c_int16, c_int16, c_int16)
declare(lib, "VZOPENGRAPH", c_void_p, c_void_p, c_int16, c_int16, c_int16, c_int16, c_uint16)
declare(lib, "VZSKORPSTYLE", None, c_void_p, c_int16)
declare(lib, "VZCLEARWINDOW", None, c_void_p)
declare(lib, "VZDISPATCHTOWINDOW", None, c_void_p)
declare(lib, "VZSETMARGINS", None, c_void_p, c_int16, c_int16, c_int16, c_int16)
declare(lib, "VZSETGRAPHPARAM", None, c_void_p, c_int16, c_int16)
declare(lib, "VZSETTITLESTRING", None, c_void_p, c_int16, c_char_p)
declare(lib, "VZGRAPHTITLE", None, c_void_p, c_int16, c_char_p)

# ---- expressions and the last error ----
declare(lib, "fenplot_expr_compile", c_void_p, c_void_p, c_char_p, c_char_p, c_char_p,
        c_char_p, ctypes.POINTER(c_int))
declare(lib, "fenplot_expr_free", c_int, c_void_p)
declare(lib, "fenplot_expr_eval_x", c_int, c_void_p, p_double, c_ptrdiff, p_double, p_int16)
declare(lib, "fenplot_expr_eval_xy", c_int, c_void_p, p_double, p_double, c_ptrdiff, p_double,
        p_int16)
declare(lib, "fenplot_expr_eval_xyz", c_int, c_void_p, p_double, p_double, p_double, c_ptrdiff,
        p_double, p_int16)
declare(lib, "fenplot_last_error_code", c_int)
declare(lib, "fenplot_last_error_flag", c_int)
declare(lib, "fenplot_last_error_message", c_size_t, c_char_p, c_size_t)
declare(lib, "fenplot_last_error_clear", None)

# ---- numerical methods ----
declare(lib, "ZEROIN", c_double, c_double, c_double, c_double, REAL_FUNCTION)
declare(lib, "FMIN", c_double, c_double, c_double, c_double, REAL_FUNCTION)
declare(lib, "ROMB", c_double, c_double, c_double, c_int16, REAL_FUNCTION, p_double)
declare(lib, "VZFINDROOTBYVAR", c_int16, c_double, c_double, c_double, c_char_p, c_char_p,
        p_double)
declare(lib, "VZFINDMINBYVAR", c_int16, c_double, c_double, c_double, c_char_p, c_char_p,
        p_double)
declare(lib, "VZINTEGRATEBYVAR", c_int16, c_double, c_double, c_int16, c_char_p, c_char_p,
        p_double, p_double)
declare(lib, "RKF", None, c_int16, c_double, c_double, p_double, p_double, c_double,
        REAL_FUNCTION0, p_double, p_double, p_int16, ctypes.POINTER(c_uint16))
declare(lib, "VZNEWODE", c_void_p, c_int16, c_char_p, c_double, c_double)
declare(lib, "VZDISPOSEODE", None, c_void_p)
declare(lib, "VZSETODELINE", c_int16, c_void_p, c_int16, c_char_p, c_char_p)
declare(lib, "VZSETODEVALUE", None, c_void_p, c_int16, c_double)
declare(lib, "VZGETODEVALUEBYVAR", None, c_void_p, c_int16, p_double)
declare(lib, "VZODESOLVE", c_int16, c_void_p)
declare(lib, "FFT", None, p_double, c_int16, c_double)

# ---- plots of arrays (fenplot_plot.h) ----
# Entries that later versions of the header add are optional: a method whose entry the
# bundled library lacks says so instead of failing at import.
for _name in ("fenplot_set_title", "fenplot_set_x_title", "fenplot_set_y_title",
              "fenplot_set_z_title"):
    declare(lib, _name, c_int, c_void_p, c_char_p)
declare(lib, "fenplot_set_view", c_int, c_void_p, c_double, c_double)
declare(lib, "fenplot_clear", c_int, c_void_p)
for _name in ("fenplot_plot_curve_strided", "fenplot_plot_points_strided"):
    declare(lib, _name, c_int, c_void_p, p_double, c_ptrdiff, p_double, c_ptrdiff, c_size_t,
            c_void_p)
declare(lib, "fenplot_plot_contour", c_int, c_void_p, p_double, p_double, p_double, c_size_t,
        c_size_t, c_int, c_double, c_double, c_void_p)
declare(lib, "fenplot_plot_surface", c_int, c_void_p, p_double, p_double, p_double, c_size_t,
        c_size_t, c_void_p)

HISTOGRAM = declare(lib, "fenplot_plot_histogram_strided", c_int, c_void_p, p_double, c_ptrdiff,
                    c_size_t, c_size_t, c_void_p, optional=True)
if HISTOGRAM:
    declare(lib, "fenplot_plot_histogram_edges", c_int, c_void_p, p_double, c_size_t, p_double,
            c_size_t, c_void_p)
    declare(lib, "fenplot_plot_curve_expr", c_int, c_void_p, c_char_p, c_char_p, c_double,
            c_double, c_size_t, c_void_p)
    declare(lib, "fenplot_plot_contour_expr", c_int, c_void_p, c_char_p, c_char_p, c_char_p,
            c_double, c_double, c_double, c_double, c_size_t, c_size_t, c_int, c_double,
            c_double, c_void_p)
    declare(lib, "fenplot_plot_surface_expr", c_int, c_void_p, c_char_p, c_char_p, c_char_p,
            c_double, c_double, c_double, c_double, c_size_t, c_size_t, c_void_p)
# Surfaces of revolution: the numbered plots (profiles through the library's arrays).
declare(lib, "VZNEWARRAY1", c_void_p, c_int16)
declare(lib, "VZDISPOSEARRAY", None, c_void_p)
declare(lib, "VZGETARRAYADDRESS", p_double, c_void_p)
declare(lib, "VZDRAWREVOLUTIONARRAY", c_int16, c_void_p, c_void_p, c_void_p, c_int16, c_int16,
        c_uint8, c_uint32, c_uint32, c_uint8)
declare(lib, "VZDRAWREVOLUTION", c_int16, c_void_p, c_char_p, c_char_p, c_double, c_double,
        c_int16, c_int16, c_uint8, c_uint32, c_uint32, c_uint8)
ARRAY_LIMIT = 6550

# Colour that carries data (fenplot_plot.h, later entries: optional).
COLOR = declare(lib, "fenplot_colormap_named", c_void_p, c_char_p, optional=True)
if COLOR:
    declare(lib, "fenplot_colormap_from_stops", c_void_p, ctypes.POINTER(c_uint32), p_double,
            c_size_t)
    declare(lib, "fenplot_colormap_free", c_int, c_void_p)
    declare(lib, "fenplot_colormap_set_range", c_int, c_void_p, c_double, c_double, c_int)
    declare(lib, "fenplot_colormap_set_bad", c_int, c_void_p, c_uint32)
    declare(lib, "fenplot_colormap_color", c_uint32, c_void_p, c_double)
    declare(lib, "fenplot_plot_filled_contour", c_int, c_void_p, p_double, p_double, p_double,
            c_size_t, c_size_t, p_double, c_size_t, c_void_p, c_int, c_void_p)
    declare(lib, "fenplot_plot_contour_labels", c_int, c_void_p, p_double, p_double, p_double,
            c_size_t, c_size_t, p_double, c_size_t, c_double, c_void_p)
    declare(lib, "fenplot_plot_heat_map", c_int, c_void_p, p_double, p_double, p_double,
            c_size_t, c_size_t, c_void_p, c_int, c_void_p)
    declare(lib, "fenplot_plot_shaded_surface", c_int, c_void_p, p_double, p_double, p_double,
            c_size_t, c_size_t, c_void_p, p_double, c_int, c_void_p)
    declare(lib, "fenplot_legend", c_int, c_void_p, c_int)

# Strided grids (later entries: optional; without them grids go contiguous).
_GRID = (p_double, c_ptrdiff, p_double, c_ptrdiff, p_double, c_ptrdiff, c_ptrdiff, c_size_t,
         c_size_t)
STRIDED_GRIDS = declare(lib, "fenplot_plot_contour_strided", c_int, c_void_p, *_GRID, c_int,
                        c_double, c_double, c_void_p, optional=True)
if STRIDED_GRIDS:
    declare(lib, "fenplot_plot_surface_strided", c_int, c_void_p, *_GRID, c_void_p)
    declare(lib, "fenplot_plot_filled_contour_strided", c_int, c_void_p, *_GRID, p_double,
            c_size_t, c_void_p, c_int, c_void_p)
    declare(lib, "fenplot_plot_contour_labels_strided", c_int, c_void_p, *_GRID, p_double,
            c_size_t, c_double, c_void_p)
    declare(lib, "fenplot_plot_heat_map_strided", c_int, c_void_p, *_GRID, c_void_p, c_int,
            c_void_p)
    declare(lib, "fenplot_plot_shaded_surface_strided", c_int, c_void_p, *_GRID, c_void_p,
            p_double, c_int, c_void_p)
COLOR_BAR, LEVEL_LINES, LEVEL_LABELS, EXTEND_BELOW, EXTEND_ABOVE, SMOOTH, LIGHT, MESH = (
    1, 2, 4, 8, 16, 32, 64, 128)

# ---- the plot window (fenplot_window.h) ----
class View(ctypes.Structure):
    """fenplot_view: the ranges and angles (radians) a redraw draws for."""
    _fields_ = [("x_low", c_double), ("x_high", c_double), ("y_low", c_double),
                ("y_high", c_double), ("z_low", c_double), ("z_high", c_double),
                ("elevation", c_double), ("azimuth", c_double), ("space", c_int),
                ("first", c_int)]


REDRAW_FUNCTION = ctypes.CFUNCTYPE(None, c_void_p, ctypes.POINTER(View), c_void_p)
WINDOW = declare(lib, "fenplot_window_enable", c_int, c_void_p, c_int, optional=True)
if WINDOW:
    declare(lib, "fenplot_window_set_redraw", c_int, c_void_p, REDRAW_FUNCTION, c_void_p)
    declare(lib, "fenplot_window_set_smooth", c_int, c_void_p, c_int)
    declare(lib, "fenplot_window_follow_parent", c_int, c_void_p, c_double, c_double,
            c_double, c_double)
declare(lib, "VZSETRANGES", None, c_void_p, c_double, c_double, c_double, c_double)
declare(lib, "VZSETRANGES3", None, c_void_p, c_double, c_double, c_double, c_double, c_double,
        c_double)
declare(lib, "VZSETVIEWANGLES", None, c_void_p, c_double, c_double)
declare(lib, "VZSETSCALES", None, c_void_p)
declare(lib, "VZDRAWAXES", None, c_void_p)
declare(lib, "VZLABELAXES", None, c_void_p)
declare(lib, "VZWINDOWWIDTH", c_int16, c_void_p)
declare(lib, "VZWINDOWHEIGHT", c_int16, c_void_p)

# ---- output ----
declare(lib, "fenplot_save_graph_scaled", c_int, c_void_p, c_char_p, c_int, c_double)
declare(lib, "fenplot_output_message", c_char_p, c_int)

FORMAT_SVG, FORMAT_PDF, FORMAT_PNG, FORMAT_PNG_EXACT = 1, 2, 3, 4
OUTPUT_AS_IMAGE, OUTPUT_UNRECORDED = 1, 2


class Error(Exception):
    """A failure the library reported, with its code and message.

    Attributes:
        code (int): the library's code, as the C API returns it (for example 10414 for a
            division by zero in an expression, 20902 for a root that is not bracketed;
            negative codes are those of fenplot_output.h: -5 a file that cannot be written).
        message (str): the library's text for the code.

    Example:
        >>> try:
        ...     fenplot.evaluate("1/x", x=0.0)
        ... except fenplot.Error as error:
        ...     print(error.code, error.message)
        10414 division by zero
    """

    def __init__(self, code, message=""):
        self.code = int(code)
        self.message = message
        super().__init__(f"fenplot error {self.code}: {message or 'failed'}")

    def __reduce__(self):
        return (type(self), (self.code, self.message))


def check_alive():
    if not _alive:
        raise Error(-1, "the interpreter is shutting down: fenplot has released its figures")


def last_message():
    size = lib.fenplot_last_error_message(None, 0)
    buffer = ctypes.create_string_buffer(size + 1)
    lib.fenplot_last_error_message(buffer, size + 1)
    return decode(buffer.value)


def error_for(code, context=""):
    """The Error for a library code, with the message the library kept for it."""
    message = last_message() if lib.fenplot_last_error_code() == code else ""
    if context:
        message = f"{message} ({context})" if message else context
    return Error(code, message)


def raise_for(code, context=""):
    if code:
        raise error_for(code, context)


def text(value, what):
    """A Python string as the library's zero-terminated text: code page 1252, the character
    set of the library's fonts (ASCII, Latin-1 letters, the euro sign, typographic quotes)."""
    if isinstance(value, bytes):
        value = value.decode("cp1252")
    if not isinstance(value, str):
        raise TypeError(f"{what} must be a str, not {type(value).__name__}")
    if "\0" in value:
        raise ValueError(f"{what} must not hold a zero character")
    try:
        return value.encode("cp1252")
    except UnicodeEncodeError as error:
        raise ValueError(f"{what}: the character {value[error.start]!r} is not one the "
                         "library's fonts draw (code page 1252)") from None


def decode(raw):
    return raw.decode("cp1252", errors="replace") if raw else ""


def int16(value, what, low=-32768, high=32767):
    try:
        number = int(value)
    except (TypeError, ValueError, OverflowError):
        raise TypeError(f"{what} must be an integer, not {value!r}") from None
    if number != value and not isinstance(value, bool):
        raise ValueError(f"{what} must be a whole number, not {value!r}")
    if not low <= number <= high:
        raise ValueError(f"{what} must lie in {low}..{high}, not {number}")
    return number


def real(value, what):
    try:
        return float(value)
    except (TypeError, ValueError):
        raise TypeError(f"{what} must be a real number, not {value!r}") from None


# ---- lifetime ----
# Native objects (windows with their graphs, ODE objects) register a release function here;
# the exit hook releases what is left, newest first, before the interpreter ends and long
# before the libraries' own exit runs. A release never runs twice.
_releases = {}
_next_key = [0]


def register_release(release):
    """Keeps `release` until `unregister(key)` or the exit hook runs it; returns the key."""
    with _lock:
        _next_key[0] += 1
        key = _next_key[0]
        _releases[key] = release
        return key


def release(key):
    """Runs and forgets the release of `key` (nothing when it already ran)."""
    with _lock:
        function = _releases.pop(key, None)
    if function is not None and _alive:
        function()


def _exit_hook():
    global _alive
    with _lock:
        keys = sorted(_releases, reverse=True)
    for key in keys:
        try:
            release(key)
        except Exception:  # an exit hook must not stop the others
            pass
    try:
        fenwin.fenwin_pump()
    except Exception:
        pass
    _alive = False


atexit.register(_exit_hook)
