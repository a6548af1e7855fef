"""The numerics on arrays against the C entries' own results and known values; every
entry with lists, ndarrays, views, wrong shapes and dtypes."""

import math

import numpy as np
import pytest

import fenplot


class TestEvaluate:
    def test_inputs_of_every_kind_give_the_same_values(self):
        base = np.linspace(-2, 2, 9)
        wide = np.zeros(18)
        wide[::2] = base
        expected = base * base - 3 * base
        for x in (base.tolist(), base, wide[::2], base.astype(np.float32).astype(np.float64),
                  np.arange(-2, 2.5, 0.5)):
            np.testing.assert_array_equal(fenplot.evaluate("x^2 - 3*x", x=x), expected)
        integers = fenplot.evaluate("x/2", x=np.arange(5, dtype=np.int32))
        np.testing.assert_array_equal(integers, np.arange(5) / 2)
        assert integers.dtype == np.float64

    def test_broadcasting_and_shapes(self):
        x = np.linspace(0, 1, 4)
        y = np.linspace(0, 2, 3)[:, np.newaxis]
        values = fenplot.evaluate("x * y + z", x=x, y=y, z=1.0)
        assert values.shape == (3, 4)
        np.testing.assert_allclose(values, x * y + 1.0, rtol=0, atol=1e-15)
        scalar = fenplot.evaluate("2^10 + a", a=1)
        assert scalar.shape == () and float(scalar) == 1025.0
        assert float(fenplot.evaluate("pi")) == math.pi
        assert fenplot.evaluate("x", x=np.zeros((0, 3))).shape == (0, 3)

    def test_matches_the_one_point_entry_bit_for_bit(self):
        x = np.linspace(0.1, 30, 257)
        values = fenplot.evaluate("50 * exp(-x) / (x-3) / (x-2) + sin(x)^3", x=x)
        for k in (0, 17, 128, 256):
            assert values[k] == float(fenplot.evaluate("50 * exp(-x) / (x-3) / (x-2) + "
                                                       "sin(x)^3", x=x[k]))

    def test_per_point_status(self):
        values, codes = fenplot.evaluate("sqrt(x) + 1/y", x=[4, -1, 9, 1], y=[1, 1, 0, 2],
                                         status=True)
        np.testing.assert_array_equal(codes, [0, 10415, 10414, 0])
        np.testing.assert_array_equal(values, [3, 0, 0, 1.5])
        assert codes.dtype == np.int16

    def test_failed_points_raise_with_the_first_code(self):
        with pytest.raises(fenplot.Error) as caught:
            fenplot.evaluate("1/x", x=np.array([[1.0, 0.0], [0.0, 2.0]]))
        assert caught.value.code == 10414
        assert "division by zero" in caught.value.message
        assert "2 of 4 points" in str(caught.value) and "(0, 1)" in str(caught.value)

    @pytest.mark.parametrize("expression, code", [("x +* 1", 10406), ("sin(x", 10405),
                                                  ("nosuch(x)", 10408), ("", 10406)])
    def test_compile_errors(self, expression, code):
        with pytest.raises(fenplot.Error) as caught:
            fenplot.evaluate(expression, x=[1.0])
        assert caught.value.code == code
        assert caught.value.message

    def test_bad_arguments(self):
        for call, error in ((lambda: fenplot.evaluate("x", x=[1j]), TypeError),
                            (lambda: fenplot.evaluate("x", x=["a"]), TypeError),
                            (lambda: fenplot.evaluate("x", x=[[1, 2], [3]]), ValueError),
                            (lambda: fenplot.evaluate("x+y", x=[1, 2], y=[1, 2, 3]), ValueError),
                            (lambda: fenplot.evaluate("a", a=1, b=2, c=3, d=4), ValueError),
                            (lambda: fenplot.evaluate(None, x=1), TypeError),
                            (lambda: fenplot.evaluate("x\0", x=1), ValueError),
                            (lambda: fenplot.evaluate("x\u2603", x=1), ValueError)):
            with pytest.raises(error):
                call()

    def test_no_size_cap(self):
        x = np.linspace(0, 1, 2_000_001)
        values = fenplot.evaluate("x*x", x=x)
        assert values[-1] == 1.0 and values.size == x.size


class TestRootMinimumIntegral:
    def test_expression_and_function_forms_agree(self):
        assert fenplot.root("x*x - 2", 0, 2) == pytest.approx(math.sqrt(2), abs=1e-10)
        assert fenplot.root(lambda x: x * x - 2, 0, 2) == fenplot.root("x*x - 2", 0, 2)
        assert fenplot.root("t^3 - 8", 0, 5, var="t") == pytest.approx(2, abs=1e-9)
        assert fenplot.minimize("(x-1)^2", 0, 3) == pytest.approx(1, abs=1e-6)
        assert fenplot.minimize(np.cos, 2, 4) == pytest.approx(math.pi, abs=1e-6)
        value, estimate = fenplot.integrate("x^2", 0, 3, n=4, error_estimate=True)
        assert value == 9 and estimate == pytest.approx(1.58203125e-9)
        assert fenplot.integrate("x^2", 3, 0, n=4) == -9
        assert fenplot.integrate(np.sin, 0, math.pi) == pytest.approx(2, abs=1e-12)

    @pytest.mark.parametrize("call, code", [
        (lambda: fenplot.root("x*x - 2", 2, 3), 20902),
        (lambda: fenplot.root(lambda x: x * x - 2, 2, 3), 20902),
        (lambda: fenplot.root("1/x", -1, 1), 20901),
        (lambda: fenplot.root(lambda x: math.nan, -1, 1), 20901),
        (lambda: fenplot.minimize("x^2", 1, 1), 20903),
        (lambda: fenplot.integrate("x", 0, 1, n=0), 20906),
        (lambda: fenplot.integrate(lambda x: x, 0, 1, n=31), 20910),
        (lambda: fenplot.integrate("x", 0, math.inf), 20903),
        (lambda: fenplot.root("x +", 0, 1), 10406),
    ])
    def test_errors_carry_the_library_code(self, call, code):
        with pytest.raises(fenplot.Error) as caught:
            call()
        assert caught.value.code == code

    def test_a_python_exception_propagates_as_itself(self):
        def broken(x):
            raise KeyError("inside")
        for entry in (fenplot.root, fenplot.minimize, fenplot.integrate):
            with pytest.raises(KeyError):
                entry(broken, 0, 1)
        # The library is usable afterwards: the next call starts from a clear state.
        assert fenplot.root("x - 0.5", 0, 1) == pytest.approx(0.5)

    def test_bad_argument_types(self):
        for call in (lambda: fenplot.root(3, 0, 1), lambda: fenplot.root("x", "a", 1),
                     lambda: fenplot.integrate("x", 0, 1, n=2.5)):
            with pytest.raises((TypeError, ValueError)):
                call()
        with pytest.raises(ValueError):
            fenplot.integrate("x", 0, 1, n=40000)


class TestSolveOde:
    def test_decay_from_text_and_function(self):
        for rhs in ("-y", ["-y"], {"y": "-y"}, lambda t, y: -y):
            t, y = fenplot.solve_ode(rhs, [1.0], (0, 2), atol=1e-10, rtol=1e-10)
            assert t[0] == 0 and t[-1] == 2 and np.all(np.diff(t) > 0)
            assert y.shape == (t.size, 1)
            np.testing.assert_allclose(y[:, 0], np.exp(-t), rtol=1e-7)

    def test_text_and_function_forms_give_the_same_steps(self):
        t1, y1 = fenplot.solve_ode({"x": "v", "v": "-x"}, [1, 0], (0, math.pi))
        t2, y2 = fenplot.solve_ode(lambda t, s: [s[1], -s[0]], np.array([1.0, 0.0]),
                                   (0, math.pi))
        np.testing.assert_array_equal(t1, t2)
        np.testing.assert_allclose(y1, y2, rtol=0, atol=1e-14)
        np.testing.assert_allclose(y1[-1], [-1, 0], atol=1e-6)

    def test_backwards_names_and_variable(self):
        t, y = fenplot.solve_ode(["s"], [0.0], (1, -1), names=["p"], var="s")
        assert t[-1] == -1
        np.testing.assert_allclose(y[-1, 0], 0.0, atol=1e-9)  # p = (s^2 - 1) / 2 from s = 1
        t, y = fenplot.solve_ode("-y", 1.0, (0, 0))
        assert t.tolist() == [0.0] and y.tolist() == [[1.0]]

    @pytest.mark.parametrize("rhs, code", [("1/(t-1)", 22010), ("-Y", 10408), ("", 10406)])
    def test_failures(self, rhs, code):
        with pytest.raises(fenplot.Error) as caught:
            fenplot.solve_ode(rhs, [1.0], (0, 2))
        assert caught.value.code == code

    def test_bad_shapes(self):
        for call in (lambda: fenplot.solve_ode(["-y", "-z"], [1.0], (0, 1)),
                     lambda: fenplot.solve_ode("-y", [[1.0]], (0, 1)),
                     lambda: fenplot.solve_ode("-y", [1.0], (0, 1, 2)),
                     lambda: fenplot.solve_ode(["a"] * 9, np.ones(9), (0, 1)),
                     lambda: fenplot.solve_ode(lambda t, y: [1, 2], [1.0], (0, 1)),
                     lambda: fenplot.solve_ode("-y", [1.0], (0, math.nan))):
            with pytest.raises((ValueError, TypeError)):
                call()

    def test_function_exception_propagates(self):
        def broken(t, y):
            if t > 0.5:
                raise ZeroDivisionError("t")
            return -y
        with pytest.raises(ZeroDivisionError):
            fenplot.solve_ode(broken, [1.0], (0, 1))


class TestFft:
    def test_matches_numpy_and_the_library_convention(self):
        rng = np.random.default_rng(7)
        data = rng.standard_normal(64) + 1j * rng.standard_normal(64)
        np.testing.assert_allclose(fenplot.fft(data), np.fft.fft(data), atol=1e-12)
        np.testing.assert_allclose(fenplot.fft(data, direction=1), 64 * np.fft.ifft(data),
                                   atol=1e-12)
        np.testing.assert_allclose(fenplot.fft([0, 1, 0, 0], direction=1), [1, 1j, -1, -1j])
        np.testing.assert_allclose(fenplot.fft([1, 1]), [2, 0])

    def test_rows_views_and_input_untouched(self):
        data = np.arange(32, dtype=np.float64).reshape(4, 8)
        before = data.copy()
        np.testing.assert_allclose(fenplot.fft(data), np.fft.fft(data), atol=1e-12)
        np.testing.assert_array_equal(data, before)
        view = np.arange(32.0)[::2]
        np.testing.assert_allclose(fenplot.fft(view), np.fft.fft(view), atol=1e-12)

    @pytest.mark.parametrize("data", [[1.0], [], [1, 2, 3], np.zeros((2, 6)), 5.0])
    def test_lengths_that_are_not_powers_of_two(self, data):
        with pytest.raises(ValueError):
            fenplot.fft(data)

    def test_wrong_dtype(self):
        with pytest.raises(TypeError):
            fenplot.fft(["a", "b"])
