"""numpy arrays to the C boundary: in place when they already are contiguous float64,
converted once otherwise, with shape errors that name the shape expected."""

import ctypes

import numpy as np

from . import _native


def _float64(values, name):
    if isinstance(values, np.ndarray) and values.dtype == np.float64:
        return np.asarray(values, order="C")  # the same object when already contiguous
    try:
        array = np.asarray(values)
    except Exception as error:  # ragged lists and the like
        raise ValueError(f"{name} must be an array of real numbers: {error}") from None
    if np.iscomplexobj(array):
        raise TypeError(f"{name} must hold real numbers, not complex ones")
    if array.dtype == object or array.dtype.kind not in "biuf":
        raise TypeError(f"{name} must hold real numbers, not {array.dtype} values")
    return np.asarray(array, dtype=np.float64, order="C")


def vector(values, name, minimum=1):
    """A 1-D C-contiguous float64 array of at least `minimum` values."""
    array = _float64(values, name)
    if array.ndim != 1:
        raise ValueError(f"{name} must be 1-D, shape (n,); got shape {array.shape}")
    if array.shape[0] < minimum:
        raise ValueError(f"{name} needs at least {minimum} value{'s' * (minimum != 1)}, "
                         f"shape (n,) with n >= {minimum}; got shape {array.shape}")
    return array


def strided(values, name, minimum=0):
    """(array, pointer, stride in elements) of a 1-D real sequence: a float64 array of any
    stride is read in place (a view such as a[::3] or a[:, 2] included); anything else is
    converted once."""
    if (isinstance(values, np.ndarray) and values.dtype == np.float64 and values.ndim == 1
            and values.strides[0] % 8 == 0 and values.shape[0] >= minimum):
        array = values
    else:
        array = vector(values, name, minimum)
    address = array.ctypes.data if array.size else None
    return array, ctypes.cast(address, _native.p_double), array.strides[0] // 8 if array.size \
        else 1


def same_length(name_a, a, name_b, b):
    if a.shape != b.shape:
        raise ValueError(f"{name_b} must have the shape of {name_a}, {a.shape}; "
                         f"got shape {b.shape}")


def grid_values(values, name):
    """A float64 array of any strides as it is (a view such as Z[::2, 1:], Z.T or Z[::-1]
    is read in place through its strides), anything else converted once."""
    if (isinstance(values, np.ndarray) and values.dtype == np.float64
            and all(stride % 8 == 0 for stride in values.strides)):
        return values
    return _float64(values, name)


def grid_strides(values):
    """(row stride, element stride) of a 2-D float64 array, in elements."""
    return values.strides[0] // 8, values.strides[1] // 8


def grid(x, y, z, minimum=2, z_name="Z"):
    """The axes and values of a grid in numpy's meshgrid layout: Z[j, i] is the value at
    (x[i], y[j]), so Z has shape (len(y), len(x)). x and y may also be the 2-D arrays that
    numpy.meshgrid(x, y) gives. Returns (x, y, Z): the axes C-contiguous float64 arrays, Z a
    float64 array of any strides (read in place, see grid_values)."""
    x_array, y_array = _float64(x, "x"), _float64(y, "y")
    if x_array.ndim == 2:
        x_array = _axis_of(x_array, "x", axis=1)
    if y_array.ndim == 2:
        y_array = _axis_of(y_array, "y", axis=0)
    x_array = vector(x_array, "x", minimum)
    y_array = vector(y_array, "y", minimum)
    values = grid_values(z, z_name)
    expected = (y_array.shape[0], x_array.shape[0])
    if values.shape != expected:
        raise ValueError(f"{z_name} must have shape (len(y), len(x)) = {expected}, as "
                         f"numpy.meshgrid(x, y) lays it out (Z[j, i] at x[i], y[j]); got "
                         f"shape {values.shape}")
    return x_array, y_array, values


def _axis_of(coordinates, name, axis):
    """The 1-D axis of a meshgrid coordinate array (X varies along rows, Y down columns)."""
    line = coordinates[0, :] if axis == 1 else coordinates[:, 0]
    expected = line[np.newaxis, :] if axis == 1 else line[:, np.newaxis]
    if not np.array_equal(np.broadcast_to(expected, coordinates.shape), coordinates):
        which = "X[j, i] = x[i]" if axis == 1 else "Y[j, i] = y[j]"
        raise ValueError(f"a 2-D {name} must come from numpy.meshgrid(x, y) ({which}); "
                         f"pass the 1-D axis otherwise")
    return np.ascontiguousarray(line)


def pointer(array):
    """The address of a C-contiguous float64 array's first value as a double pointer."""
    return array.ctypes.data_as(_native.p_double)
