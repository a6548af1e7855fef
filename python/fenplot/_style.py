"""Plot keywords as plotting users type them (color="red", linestyle="--", marker="o")
turned into the library's style record."""

import ctypes
import math
import numbers
import weakref

from . import _native

# Named colours: the basic CSS set and matplotlib's one-letter codes.
_NAMED = {
    "black": (0, 0, 0), "white": (255, 255, 255), "red": (255, 0, 0),
    "green": (0, 128, 0), "lime": (0, 255, 0), "blue": (0, 0, 255),
    "yellow": (255, 255, 0), "cyan": (0, 255, 255), "aqua": (0, 255, 255),
    "magenta": (255, 0, 255), "fuchsia": (255, 0, 255), "gray": (128, 128, 128),
    "grey": (128, 128, 128), "silver": (192, 192, 192), "maroon": (128, 0, 0),
    "olive": (128, 128, 0), "purple": (128, 0, 128), "teal": (0, 128, 128),
    "navy": (0, 0, 128), "orange": (255, 165, 0), "brown": (165, 42, 42),
    "pink": (255, 192, 203), "darkgreen": (0, 100, 0), "darkblue": (0, 0, 139),
    "darkred": (139, 0, 0), "lightgray": (211, 211, 211), "lightgrey": (211, 211, 211),
    "darkgray": (169, 169, 169), "darkgrey": (169, 169, 169), "gold": (255, 215, 0),
    "violet": (238, 130, 238), "indigo": (75, 0, 130), "crimson": (220, 20, 60),
    "k": (0, 0, 0), "w": (255, 255, 255), "r": (255, 0, 0), "g": (0, 128, 0),
    "b": (0, 0, 255), "y": (191, 191, 0), "c": (0, 191, 191), "m": (191, 0, 191),
}

_LINES = {"-": 1, "solid": 1, ":": 2, "dotted": 2, "--": 3, "dashed": 3, "-.": 5,
          "dashdot": 5, "none": 4, "None": 4, "": 4, " ": 4}

_MARKERS = {None: 0, "": -1, "none": -1, "None": -1, ".": 1, "dot": 1, "+": 2, "plus": 2,
            "x": 3, "cross": 3, "square": 4, "triangle": 5, "circle": 6, "s": 7,
            "filled square": 7, "^": 8, "filled triangle": 8, "o": 9, "filled circle": 9}

COLOR_HELP = ('a name ("red", "navy", "k"), "#rrggbb" or "#rgb", or (r, g, b) with 0..1 '
              'or 0..255 components')


class Style(ctypes.Structure):
    """fenplot_style of fenplot_plot.h (64 bytes)."""
    _fields_ = [("color", ctypes.c_uint32), ("second_color", ctypes.c_uint32),
                ("line_width", ctypes.c_double), ("line", ctypes.c_int32),
                ("symbol", ctypes.c_int32), ("label", ctypes.c_char_p),
                ("reserved", ctypes.c_uint32 * 8)]


assert ctypes.sizeof(Style) == 64


# The library's automatic palette for plots on a light background (lib/draw), in its order.
_PALETTE = ((31, 119, 180), (255, 127, 14), (44, 160, 44), (214, 39, 40), (148, 103, 189),
            (140, 86, 75), (227, 119, 194), (127, 127, 127), (188, 189, 34), (23, 190, 207))


def palette(index):
    """The index-th automatic colour, as an explicit colour word."""
    return rgb(*_PALETTE[index % len(_PALETTE)])


def rgb(red, green, blue):
    """FENPLOT_RGB: an explicit colour (bit 24 tells it from "automatic")."""
    return 0x01000000 | (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16)


def color(value, what="color"):
    """The library's colour word for a colour as users write it; 0 for None (automatic)."""
    if value is None:
        return 0
    if isinstance(value, str):
        name = value.strip().lower()
        if name in _NAMED:
            return rgb(*_NAMED[name])
        if name.startswith("#") and len(name) in (4, 7):
            digits = name[1:] if len(name) == 7 else "".join(c * 2 for c in name[1:])
            try:
                return rgb(int(digits[0:2], 16), int(digits[2:4], 16), int(digits[4:6], 16))
            except ValueError:
                pass
        raise ValueError(f"{what} {value!r} is not a colour: use {COLOR_HELP}")
    try:
        components = [float(c) for c in value]
    except (TypeError, ValueError):
        raise TypeError(f"{what} must be {COLOR_HELP}, not {value!r}") from None
    if len(components) not in (3, 4) or not all(math.isfinite(c) for c in components):
        raise ValueError(f"{what} must be {COLOR_HELP}, not {value!r}")
    components = components[:3]
    if all(0 <= c <= 1 for c in components):
        components = [c * 255 for c in components]
    if not all(0 <= c <= 255 for c in components):
        raise ValueError(f"{what} components must lie in 0..1 or 0..255, not {value!r}")
    return rgb(*(int(round(c)) for c in components))


def line(value):
    if value is None:
        return 0
    if value not in _LINES:
        raise ValueError(f"linestyle must be one of '-', '--', ':', '-.', 'none' (or solid, "
                         f"dashed, dotted, dashdot), not {value!r}")
    return _LINES[value]


def marker(value):
    if value not in _MARKERS:
        names = ", ".join(repr(k) for k in _MARKERS if k)
        raise ValueError(f"marker must be one of {names}, not {value!r}")
    return _MARKERS[value]


def style(color_value=None, linestyle=None, linewidth=None, marker_value=None, label=None,
          second_color=None, second_what="edgecolor"):
    record = Style()
    record.color = color(color_value)
    record.second_color = color(second_color, second_what)
    record.line = line(linestyle)
    record.symbol = marker(marker_value)
    if linewidth is not None:
        width = _native.real(linewidth, "linewidth")
        if not (0 <= width <= 1000):
            raise ValueError(f"linewidth must lie in 0..1000 pixels, not {linewidth!r}")
        record.line_width = width
    if label is not None:
        if not isinstance(label, numbers.Number) and not isinstance(label, str):
            raise TypeError(f"label must be a str, not {type(label).__name__}")
        record.label = _native.text(str(label), "label")
    return record


MAP_NAMES = ("viridis", "magma", "inferno", "plasma", "cividis", "coolwarm", "greys")


class ColorMap:
    """A colour map of the library (fenplot_colormap), freed when collected.

    cmap: a name of MAP_NAMES (letter case ignored; "gray"/"grey" are "greys"), or a
    sequence of at least two colours (evenly spaced stops). vmin, vmax: the values at the
    map's ends (default: each plot's data range; one alone is completed from `data`). log:
    a logarithmic range (vmin above 0)."""

    def __init__(self, cmap=None, vmin=None, vmax=None, log=False, data=None):
        from ._native import Error, lib
        if not _native.COLOR:
            raise Error(-2, "colour maps need a newer fenplot library")
        cmap = "viridis" if cmap is None else cmap
        if isinstance(cmap, str):
            name = {"gray": "greys", "grey": "greys", "grays": "greys"}.get(cmap.lower(), cmap)
            handle = lib.fenplot_colormap_named(_native.text(name, "cmap"))
            if not handle:
                raise ValueError(f"cmap {cmap!r} is not a colour map: use one of "
                                 f"{', '.join(MAP_NAMES)} or a list of colours")
        else:
            colors = [color(c, "cmap colour") & 0xFFFFFF for c in cmap]
            if not 2 <= len(colors) <= 65536:
                raise ValueError(f"a colour map needs 2 to 65536 colours, not {len(colors)}")
            array = (ctypes.c_uint32 * len(colors))(*colors)
            handle = lib.fenplot_colormap_from_stops(array, None, len(colors))
            if not handle:
                raise Error(-8, "cannot make the colour map")
        self.handle = handle
        self._finalizer = weakref.finalize(self, _free_map, handle)
        if vmin is not None or vmax is not None or log:
            low, high = vmin, vmax
            if (low is None or high is None) and data is not None:
                import numpy as np
                finite = data[np.isfinite(data)]
                if log:
                    finite = finite[finite > 0]
                if finite.size:
                    low = float(finite.min()) if low is None else low
                    high = float(finite.max()) if high is None else high
            if low is None or high is None:
                raise ValueError("give both vmin and vmax")
            low, high = _native.real(low, "vmin"), _native.real(high, "vmax")
            if lib.fenplot_colormap_set_range(handle, low, high, 1 if log else 0) != 0:
                raise ValueError(f"vmin, vmax must be finite with vmin < vmax"
                                 f"{' and vmin > 0 on a log range' if log else ''}; got "
                                 f"{low!r}, {high!r}")


def _free_map(handle):
    if _native._alive:
        _native.lib.fenplot_colormap_free(handle)
