"""Numerics on numpy arrays through the library's C entries: expressions evaluated over
arrays, roots, minima, integrals, ODE solutions and the FFT. Results are the C entries'
own, bit for bit."""

import ctypes
import math

import numpy as np

from . import _arrays, _native
from ._native import Error, lib

__all__ = ["evaluate", "root", "minimize", "integrate", "solve_ode", "fft"]


def _begin():
    """Every numerical entry starts from a clear last-error state: while its flag is set,
    ZEROIN, FMIN and FFT would do nothing."""
    _native.check_alive()
    lib.fenplot_last_error_clear()


class _Expression:
    """A compiled expression handle, freed when the with-block ends."""

    def __init__(self, expression, names):
        code = _native.c_int(0)
        encoded = [_native.text(name, "variable name") for name in names]
        encoded += [None] * (3 - len(encoded))
        self.handle = lib.fenplot_expr_compile(None, _native.text(expression, "expression"),
                                               *encoded, ctypes.byref(code))
        if not self.handle:
            raise _native.error_for(code.value or lib.fenplot_last_error_code() or 1,
                                    f"in {expression!r}")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        lib.fenplot_expr_free(self.handle)


def evaluate(expression, status=False, **variables):
    """Evaluates an expression text over arrays of points, vectorised in the library.

    Parameters:
        expression (str): the formula, as the library's expression language has it:
            numbers, + - * / ^, ( ) or [ ], pi, exp log ln sqrt sin cos tan atan acos asin
            cosh sinh tanh abs rnd fnH, and the variables. Angles are in radians.
        status (bool): False (default): a point that cannot be evaluated raises Error.
            True: return (values, codes) instead, codes an int16 array of the same shape
            holding each point's code (0 for a value; a failed point's value is 0).
        **variables: up to three variables by name (names count to 8 characters, letter
            case ignored), each a number or an array; they broadcast against each other
            as numpy arrays do, and the result has the broadcast shape.

    Returns:
        numpy.ndarray of float64 (a 0-d array for scalar inputs), or (values, codes).

    Raises:
        Error: the expression does not compile (code 10400 + n, the message says why), or
            a point fails and status is False (its code, and how many points failed).
        ValueError: more than three variables, or shapes that do not broadcast.

    Example:
        >>> x = numpy.linspace(0, 1, 5)
        >>> fenplot.evaluate("x^2 + y", x=x, y=1.0)
        array([1.    , 1.0625, 1.25  , 1.5625, 2.    ])
    """
    if len(variables) > 3:
        raise ValueError(f"an expression takes at most three variables, not "
                         f"{len(variables)} ({', '.join(variables)})")
    _begin()
    names = list(variables)
    arrays = [_arrays._float64(value, name) for name, value in variables.items()]
    try:
        arrays = np.broadcast_arrays(*arrays) if arrays else [np.zeros(())]
    except ValueError:
        shapes = ", ".join(f"{n} {a.shape}" for n, a in zip(names, arrays))
        raise ValueError(f"the variables' shapes do not broadcast together: {shapes}") from None
    shape = arrays[0].shape
    arrays = [np.asarray(a, dtype=np.float64, order="C") for a in arrays]
    results = np.empty(shape, dtype=np.float64)
    codes = np.empty(shape, dtype=np.int16)
    count = results.size
    pointers = [_arrays.pointer(a) for a in arrays]
    status_pointer = codes.ctypes.data_as(_native.p_int16)
    with _Expression(expression, names) as compiled:
        if len(pointers) <= 1:
            first = lib.fenplot_expr_eval_x(compiled.handle, pointers[0], count,
                                            _arrays.pointer(results), status_pointer)
        elif len(pointers) == 2:
            first = lib.fenplot_expr_eval_xy(compiled.handle, *pointers, count,
                                             _arrays.pointer(results), status_pointer)
        else:
            first = lib.fenplot_expr_eval_xyz(compiled.handle, *pointers, count,
                                              _arrays.pointer(results), status_pointer)
    if status:
        return results, codes
    if first:
        failed = np.flatnonzero(codes)
        where = np.unravel_index(failed[0], shape) if shape else ()
        values = ", ".join(f"{n}={a[where]!r}" for n, a in zip(names, arrays))
        raise _native.error_for(first, f"{failed.size} of {count} points failed, the first "
                                f"at index {tuple(int(i) for i in where)}"
                                f"{' (' + values + ')' if values else ''}")
    return results


class _CallerFunction:
    """A Python function of one real as the library's caller function. An exception inside
    is kept and raised once the C entry returns; the library sees NaN, a failed evaluation."""

    def __init__(self, function):
        self.function = function
        self.exception = None

        def call(x):
            if self.exception is not None:
                return math.nan
            try:
                return float(function(x))
            except BaseException as error:  # KeyboardInterrupt too: raised after the call
                self.exception = error
                return math.nan

        self.c_function = _native.REAL_FUNCTION(call)

    def reraise(self):
        if self.exception is not None:
            exception, self.exception = self.exception, None
            raise exception


def _one_variable(function, name):
    if isinstance(function, (str, bytes)):
        return None
    if not callable(function):
        raise TypeError(f"{name} must be an expression text or a function of one real, not "
                        f"{type(function).__name__}")
    return _CallerFunction(function)


def _raise_if_failed(caller, what):
    if caller is not None:
        caller.reraise()
    if lib.fenplot_last_error_flag():
        code = lib.fenplot_last_error_code()
        raise _native.error_for(code, what)


def _brent(by_variable, by_function, f, a, b, tol, var, what, interval):
    """Brent's root finder or minimiser on a text (by_variable) or a Python function
    (by_function); `interval` is formatted with a and b for the error message."""
    a, b, tol = _native.real(a, "a"), _native.real(b, "b"), _native.real(tol, "tol")
    where = interval.format(a=a, b=b)
    caller = _one_variable(f, "f")
    _begin()
    if caller is None:
        result = _native.c_double(0.0)
        code = by_variable(a, b, tol, _native.text(f, "expression"), _native.text(var, "var"),
                           ctypes.byref(result))
        _native.raise_for(code, f"{what} of {f!r} in {where}")
        return result.value
    value = by_function(a, b, tol, caller.c_function)
    _raise_if_failed(caller, f"{what} in {where}")
    return value


def root(f, a, b, tol=1e-10, var="x"):
    """A root of f in [a, b] by Brent's method (the C entries ZEROIN and VZFINDROOTBYVAR).

    Parameters:
        f: an expression text in the variable `var`, or a Python function of one float.
        a, b (float): the bracket; f(a) and f(b) must not have the same sign.
        tol (float): the tolerance; the root is found to within |tol| + 2.4e-16 |root|.
        var (str): the variable's name in an expression text (default "x").

    Returns:
        float: the root.

    Raises:
        Error: 20902 when f(a) and f(b) have the same sign, 20901 when f cannot be
            evaluated (NaN, an infinity, an expression error), a compile code for a bad
            text. An exception raised by a Python f propagates as itself.

    Example:
        >>> fenplot.root("x^2 - 2", 0, 2)
        1.4142135623...
    """
    return _brent(lib.VZFINDROOTBYVAR, lib.ZEROIN, f, a, b, tol, var, "root", "[{a}, {b}]")


def minimize(f, a, b, tol=1e-10, var="x"):
    """The abscissa of a local minimum of f in (a, b) by Brent's method (FMIN and
    VZFINDMINBYVAR).

    Parameters:
        f: an expression text in `var`, or a Python function of one float.
        a, b (float): the interval, a < b.
        tol (float): the tolerance; the abscissa is found to within 2 (1.1e-8 |x| + tol/3).
        var (str): the variable's name in an expression text (default "x").

    Returns:
        float: the abscissa x of the minimum (f(x) is the caller's to evaluate).

    Raises:
        Error: 20903 for a < b not holding, 20901 when f cannot be evaluated.

    Example:
        >>> fenplot.minimize(lambda x: (x - 1) ** 2, 0, 3)
        1.0000000...
    """
    return _brent(lib.VZFINDMINBYVAR, lib.FMIN, f, a, b, tol, var, "minimum", "({a}, {b})")


def integrate(f, a, b, n=12, var="x", error_estimate=False):
    """The integral of f from a to b by Romberg's method (ROMB and VZINTEGRATEBYVAR).

    Parameters:
        f: an expression text in `var`, or a Python function of one float.
        a, b (float): the limits; b < a gives the negated integral.
        n (int): the number of interval halvings, 1 to 30 (2^n + 1 evaluations of f).
        var (str): the variable's name in an expression text (default "x").
        error_estimate (bool): also return the library's error estimate.

    Returns:
        float, or (float, float) with error_estimate.

    Raises:
        Error: 20906 for n < 1, 20910 for n > 30, 20903 for limits that are not finite,
            20901 when f cannot be evaluated.

    Example:
        >>> fenplot.integrate("x^2", 0, 3, n=4)
        9.0
    """
    a, b = _native.real(a, "a"), _native.real(b, "b")
    n = _native.int16(n, "n")
    caller = _one_variable(f, "f")
    _begin()
    estimate = _native.c_double(0.0)
    if caller is None:
        result = _native.c_double(0.0)
        code = lib.VZINTEGRATEBYVAR(a, b, n, _native.text(f, "expression"),
                                    _native.text(var, "var"), ctypes.byref(result),
                                    ctypes.byref(estimate))
        _native.raise_for(code, f"integral of {f!r} from {a} to {b}")
        value = result.value
    else:
        value = lib.ROMB(a, b, n, caller.c_function, ctypes.byref(estimate))
        _raise_if_failed(caller, f"integral from {a} to {b}")
    return (value, estimate.value) if error_estimate else value


def _ode_system(rhs, y0, names):
    """(names, texts) for expression right-hand sides, or None for a Python function."""
    if callable(rhs):
        if names is not None:
            raise TypeError("names go with expression right-hand sides, not a function")
        return None
    if isinstance(rhs, dict):
        if names is not None:
            raise TypeError("names come from the dict's keys; pass one or the other")
        names, texts = list(rhs), list(rhs.values())
    else:
        texts = [rhs] if isinstance(rhs, (str, bytes)) else list(rhs)
        if names is None:
            names = ["y"] if len(texts) == 1 else [f"y{i + 1}" for i in range(len(texts))]
        elif isinstance(names, str):
            names = [names]
        names = list(names)
    if len(names) != len(texts):
        raise ValueError(f"{len(texts)} right-hand sides need {len(texts)} names, "
                         f"not {len(names)}")
    if len(texts) != y0.shape[0]:
        raise ValueError(f"y0 must have shape ({len(texts)},), one value per equation; got "
                         f"shape {y0.shape}")
    if not 1 <= len(texts) <= 8:
        raise ValueError(f"expression systems have 1 to 8 equations, not {len(texts)} "
                         "(a Python function takes up to 30)")
    return names, texts


def solve_ode(rhs, y0, t_span, names=None, var="t", atol=1e-8, rtol=1e-8, first_step=None,
              min_step=None):
    """Integrates y' = f(t, y) from t_span[0] to t_span[1] by adaptive Runge-Kutta-Fehlberg
    4(5) steps (the ODE objects VZNEWODE/VZODESOLVE for texts, RKF for a function).

    Parameters:
        rhs: the right-hand sides, either a dict {name: expression text} (for example
            {"x": "v", "v": "-x"}), a list of texts with `names`, one text (one equation,
            unknown "y" unless named), or a Python function f(t, y) -> sequence of n
            derivatives, y a float64 array of shape (n,).
        y0: the initial values, shape (n,) (a number for one equation).
        t_span: (t0, t1); t1 < t0 integrates backwards.
        names: the unknowns' names in the texts (default y, or y1..yn); spelled exactly.
        var (str): the independent variable's name in the texts (default "t").
        atol, rtol (float): each step keeps its error per unit of t within
            rtol |y| + atol, component by component.
        first_step (float): the first step to try (default |t1 - t0| / 1000).
        min_step (float): the smallest step allowed (default |t1 - t0| * 1e-12); a step
            that would need less fails.

    Returns:
        (t, y): t of shape (m,), from t0 to exactly t1, and y of shape (m, n), y[k] the
        state at t[k]; every accepted step is one row.

    Raises:
        Error: 22010 when no step could be made (the message says why: a right-hand side
            that cannot be evaluated at a stage, 20901; a step below min_step), a compile
            code (10408 for an unknown name) for a bad text.
        ValueError: shapes or counts that do not fit.

    Example:
        >>> t, y = fenplot.solve_ode("-y", [1.0], (0, 1))
        >>> y[-1, 0]   # close to exp(-1)
        0.36787944...
    """
    y0 = _arrays.vector(np.atleast_1d(_arrays._float64(y0, "y0")), "y0")
    if len(t_span) != 2:
        raise ValueError(f"t_span must be (t0, t1), not {t_span!r}")
    t0, t1 = _native.real(t_span[0], "t0"), _native.real(t_span[1], "t1")
    atol, rtol = _native.real(atol, "atol"), _native.real(rtol, "rtol")
    if not (math.isfinite(t0) and math.isfinite(t1)):
        raise ValueError(f"t_span must be finite, not {t_span!r}")
    span = abs(t1 - t0)
    direction = 1.0 if t1 >= t0 else -1.0
    h = abs(_native.real(first_step, "first_step")) if first_step is not None else span / 1000
    hmin = abs(_native.real(min_step, "min_step")) if min_step is not None else span * 1e-12
    if span > 0 and not h > 0:
        raise ValueError(f"first_step must be nonzero, not {first_step!r}")
    hmin = hmin if hmin > 0 else 5e-324
    h = direction * h
    system = _ode_system(rhs, y0, names)
    times, states = [t0], [y0.copy()]
    if span == 0:
        return np.array(times), np.array(states)
    _begin()
    if system is None:
        _solve_function(rhs, y0, t0, t1, h, hmin, atol, rtol, times, states)
    else:
        _solve_texts(system, var, y0, t0, t1, h, hmin, atol, rtol, times, states)
    return np.array(times), np.array(states)


def _last_step(t, t1, h):
    """The step to try next, shortened so that it ends exactly at t1."""
    return t1 - t if abs(t1 - t) <= abs(h) else h


def _solve_texts(system, var, y0, t0, t1, h, hmin, atol, rtol, times, states):
    names, texts = system
    n = len(texts)
    ode = lib.VZNEWODE(n, _native.text(var, "var"), atol, rtol)
    if not ode:
        raise _native.error_for(lib.fenplot_last_error_code() or 1, "cannot make the ODE")
    try:
        for line, (name, rhs) in enumerate(zip(names, texts), start=1):
            lib.VZSETODELINE(ode, line, _native.text(name, "name"), _native.text(rhs, name))
        lib.VZSETODEVALUE(ode, -1, t0)
        lib.VZSETODEVALUE(ode, -3, hmin)
        for i in range(n):
            lib.VZSETODEVALUE(ode, i + 1, float(y0[i]))
        value = _native.c_double(0.0)
        t = t0
        while t != t1:
            lib.VZSETODEVALUE(ode, -2, _last_step(t, t1, h))
            code = lib.VZODESOLVE(ode)
            if code:
                if code == 22010:
                    raise _no_step(t)
                _native.raise_for(code, "in the right-hand sides")
            lib.VZGETODEVALUEBYVAR(ode, -1, ctypes.byref(value))
            t = value.value
            lib.VZGETODEVALUEBYVAR(ode, -2, ctypes.byref(value))
            h = value.value
            state = np.empty(n)
            for i in range(n):
                lib.VZGETODEVALUEBYVAR(ode, i + 1, ctypes.byref(value))
                state[i] = value.value
            times.append(t)
            states.append(state)
    finally:
        lib.VZDISPOSEODE(ode)


def _no_step(t):
    reason = _native.last_message() if lib.fenplot_last_error_flag() else ""
    code = lib.fenplot_last_error_code()
    detail = f"{reason} ({code})" if reason else "the step fell below min_step"
    return Error(22010, f"no ODE step made at t = {t!r}: {detail}")


def _solve_function(function, y0, t0, t1, h, hmin, atol, rtol, times, states):
    n = y0.shape[0]
    if n > 30:
        raise ValueError(f"RKF takes at most 30 equations, not {n}")
    y = y0.copy()
    dy = np.zeros(n)
    t_value, h_value = _native.c_double(t0), _native.c_double(h)
    counter, made = _native.c_int16(5), _native.c_uint16(0)
    failure = []

    def derivatives():
        if failure:
            dy[:] = math.nan
            return 0.0
        try:
            result = np.asarray(function(t_value.value, y.copy()), dtype=np.float64)
            if result.shape not in ((n,), () if n == 1 else (n,)):
                raise ValueError(f"the function must return {n} derivatives, shape ({n},); "
                                 f"got shape {result.shape}")
            dy[:] = result
        except BaseException as error:
            failure.append(error)
            dy[:] = math.nan
        return 0.0

    c_derivatives = _native.REAL_FUNCTION0(derivatives)
    y_pointer, dy_pointer = _arrays.pointer(y), _arrays.pointer(dy)
    while t_value.value != t1:
        h_value.value = _last_step(t_value.value, t1, h_value.value)
        counter.value = 5
        before = t_value.value
        lib.RKF(n, atol, rtol, ctypes.byref(t_value), ctypes.byref(h_value), hmin,
                c_derivatives, y_pointer, dy_pointer, ctypes.byref(counter), ctypes.byref(made))
        if failure:
            raise failure[0]
        if not made.value:
            raise _no_step(before)
        times.append(t_value.value)
        states.append(y.copy())


def fft(data, direction=-1):
    """The unscaled radix-2 FFT of the last axis (the C entry FFT), on a copy.

    Parameters:
        data: real or complex values whose last axis has 2^m entries, m >= 1; any leading
            axes are transformed row by row.
        direction (float): negative (default -1) for sum z_j exp(-2 pi i j k / N), as
            numpy.fft.fft; zero or positive for exp(+2 pi i j k / N), which is
            N * numpy.fft.ifft. No scaling either way.

    Returns:
        numpy.ndarray of complex128, the shape of data.

    Raises:
        ValueError: a last axis that is not a power of two of at least 2.

    Example:
        >>> fenplot.fft([0, 1, 0, 0], direction=+1)
        array([ 1.+0.j,  0.+1.j, -1.+0.j, -0.-1.j])
    """
    array = np.asarray(data)
    if array.dtype == object or array.dtype.kind not in "biufc":
        raise TypeError(f"data must hold numbers, not {array.dtype} values")
    values = np.array(array, dtype=np.complex128, order="C", copy=True)
    if values.ndim == 0:
        raise ValueError("data must have at least one axis, shape (..., 2^m)")
    size = values.shape[-1]
    m = size.bit_length() - 1
    if size < 2 or size != 1 << m:
        raise ValueError(f"the last axis must have 2^m entries, m >= 1 (2, 4, 8, ...); got "
                         f"shape {values.shape}")
    direction = _native.real(direction, "direction")
    _begin()
    rows = values.reshape(-1, size)
    for row in rows:
        # complex128 is real, imaginary, real, ...: the library's own interleaved layout.
        lib.FFT(row.ctypes.data_as(_native.p_double), m, direction)
    if lib.fenplot_last_error_flag():
        raise _native.error_for(lib.fenplot_last_error_code(), "fft")
    return values
