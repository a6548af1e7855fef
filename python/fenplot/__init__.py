"""fenplot: scientific plots and numerics on numpy arrays.

    import numpy, fenplot
    x = numpy.linspace(0, 10, 1000)
    fenplot.Figure().plot(x, numpy.sin(x)).save("sine.svg")

Figures draw curves, points, histograms, contour maps and hidden-line surfaces of numpy
arrays (in place, without copies, when they are contiguous float64), save them as SVG, PDF
or PNG and show themselves inline in notebooks. The numerics evaluate expression texts over
arrays and find roots, minima, integrals, ODE solutions and FFTs. Failures of the library
raise fenplot.Error with its code and message.

The C libraries come bundled in the package (fenplot/_lib); nothing needs setting up."""

from ._native import Error
from .figure import Figure, backend, show, use_headless
from .numerics import evaluate, fft, integrate, minimize, root, solve_ode

__all__ = ["Error", "Figure", "backend", "evaluate", "fft", "integrate", "minimize", "root",
           "show", "solve_ode", "use_headless", "version"]


def version():
    """The C library's version, as a string ("1.30").

    Example:
        >>> fenplot.version()
        '1.30'
    """
    from ._native import lib
    number = lib.VZGETVERSION()
    return f"{number // 100}.{number % 100:02d}"


__version__ = version()
