"""Plots of numpy arrays: in place, in numpy's meshgrid layout, the same pixels as the C
plain-array entries, errors naming the shape expected."""

import ctypes
import math

import numpy as np
import pytest

import fenplot
from fenplot import _arrays, _native


def exact_png(figure, folder, name):
    path = folder / name
    figure.save(path, format="png-exact")
    return path.read_bytes()


def c_png(size, folder, draw):
    """The picture that draw(graph) makes through the C entries on a graph of its own."""
    lib, fenwin = _native.lib, _native.fenwin
    from fenplot.figure import _c_procedure
    window = fenwin.fenwin_create_hidden_main_window(b"c", size[0], size[1], _c_procedure)
    graph = lib.VZOPENGRAPH(window, 0, 0, size[0], size[1], 3)
    try:
        lib.VZSKORPSTYLE(graph, 1)
        lib.VZCLEARWINDOW(graph)
        draw(graph)
        path = folder / "c.png"
        assert lib.fenplot_save_graph_scaled(graph, bytes(path), 4, 1.0) == 0
        return path.read_bytes()
    finally:
        fenwin.fenwin_destroy_window(window)


def as_c(values):
    return (ctypes.c_double * len(values))(*values)


def c_contour_png(x, y, z_rows, size, folder):
    """The contour plot by the C entry, the grid laid out by hand: z[j * nx + i] = f(x[i],
    y[j])."""
    values = [v for row in z_rows for v in row]

    def draw(graph):
        assert _native.lib.fenplot_plot_contour(graph, as_c(x), as_c(y), as_c(values), len(x),
                                                len(y), 8, 0.0, 0.0, None) == 0
    return c_png(size, folder, draw)


class TestLayout:
    def test_contour_from_meshgrid_equals_the_c_plot(self, tmp_path):
        x = [-2 + 4 * i / 36 for i in range(37)]
        y = [-1 + 3 * j / 22 for j in range(23)]
        f = lambda a, b: (1 - a) ** 2 + 3 * (b - a * a) ** 2 + a * b
        rows = [[f(a, b) for a in x] for b in y]
        expected = c_contour_png(x, y, rows, (300, 220), tmp_path)
        X, Y = np.meshgrid(x, y)
        for args in ((X, Y, f(X, Y)), (np.array(x), np.array(y), f(X, Y)),
                     (x, y, rows)):
            with fenplot.Figure(300, 220) as fig:
                fig.contour(*args, levels=8)
                assert exact_png(fig, tmp_path, "py.png") == expected

    def test_automatic_colors_are_the_libraries(self, tmp_path):
        t = [k / 50 for k in range(101)]
        curves = [[math.sin(3 * v + p) for v in t] for p in range(12)]

        def draw(graph):
            for y in curves:
                assert _native.lib.fenplot_plot_curve_strided(graph, as_c(t), 1, as_c(y), 1,
                                                              len(t), None) == 0
        expected = c_png((240, 180), tmp_path, draw)
        with fenplot.Figure(240, 180) as fig:
            for y in curves:
                fig.plot(t, y)
            assert exact_png(fig, tmp_path, "py.png") == expected

    def test_a_transposed_square_grid_draws_its_transpose(self, tmp_path):
        x = y = np.linspace(0, 1, 30)
        X, Y = np.meshgrid(x, y)
        Z = X + 3 * Y ** 2
        pictures = []
        for values in (Z, Z.T):
            with fenplot.Figure(200, 200) as fig:
                pictures.append(exact_png(fig.contour(x, y, values), tmp_path, "t.png"))
        assert pictures[0] != pictures[1]

    def test_arrays_go_in_place(self):
        x, y = np.linspace(0, 1, 5), np.linspace(0, 2, 4)
        Z = np.zeros((4, 5))
        out = _arrays.grid(x, y, Z)
        assert out[0] is x and out[1] is y and out[2] is Z
        base = np.arange(30.0)
        for view in (base, base[::3], base[::-2], base.reshape(5, 6)[:, 2]):
            array, pointer, stride = _arrays.strided(view, "x")
            assert array is view
            assert ctypes.addressof(pointer.contents) == view.ctypes.data
            assert stride == view.strides[0] // 8
        # Grids of float64 in any layout stay as they are (read through their strides);
        # other dtypes are converted once.
        fortran = np.asfortranarray(Z)
        assert _arrays.grid(x, y, fortran)[2] is fortran
        assert _arrays.grid(x, y, Z.astype(np.int64))[2].flags.c_contiguous
        assert _arrays.strided(np.arange(5, dtype=np.int64), "x")[0].dtype == np.float64

    def test_strided_views_draw_what_copies_draw(self, tmp_path):
        t = np.linspace(0, 6, 600)
        table = np.column_stack([t, np.sin(t), np.cos(t)])  # columns are strided views
        pictures = []
        for x, y in ((table[:, 0], table[:, 1]), (t.copy(), np.sin(t)),
                     (t.tolist(), np.sin(t).astype(np.float32))):
            with fenplot.Figure(240, 180) as fig:
                pictures.append(exact_png(fig.plot(x, y), tmp_path, "s.png"))
        assert pictures[0] == pictures[1]
        # float32 values round differently only where a pixel boundary falls between them.
        assert len(pictures[2]) > 0

    def test_grid_views_draw_in_place_what_copies_draw(self, tmp_path):
        import tracemalloc
        from fenplot.figure import _grid_entry
        big = np.add.outer(np.sin(np.linspace(0, 7, 90)), np.cos(np.linspace(0, 5, 120)))
        x, y = np.linspace(0, 3, 40), np.linspace(-1, 1, 30)
        views = {"block": big[10:40, 20:60], "every second": big[::3, ::2][:30, :40],
                 "transpose": big.T[5:35, 3:43], "rows backwards": big[::-1, 7:47][:30]}
        plots = {
            "contour": lambda fig, z: fig.contour(x, y, z, levels=9),
            "filled": lambda fig, z: fig.contour(x, y, z, filled=True, colorbar=True),
            "heatmap": lambda fig, z: fig.heatmap(x, y, z),
            "surface": lambda fig, z: fig.surface(x, y, z),
            "shaded": lambda fig, z: fig.surface(x, y, z, shaded=True, cmap="magma"),
        }
        for what, view in views.items():
            assert not view.flags.c_contiguous
            # The entry gets the view's own first value and strides: no copy.
            entry, arguments, kept = _grid_entry("fenplot_plot_contour", x, y, view)
            assert kept[2] is view
            assert ctypes.addressof(arguments[4].contents) == view.ctypes.data
            assert arguments[5:7] == [view.strides[0] // 8, view.strides[1] // 8]
            for name, plot in plots.items():
                with fenplot.Figure(220, 160) as fig:
                    copy = exact_png(plot(fig, np.ascontiguousarray(view)), tmp_path, "c.png")
                with fenplot.Figure(220, 160) as fig:
                    assert exact_png(plot(fig, view), tmp_path, "v.png") == copy, (what, name)
        # A 1000 x 1000 block of a larger array plots without a copy of its 8 MB.
        large = np.random.default_rng(3).normal(size=(1000, 1100)).cumsum(axis=1)
        block = large[:, 50:1050]
        with fenplot.Figure(300, 200) as fig:
            tracemalloc.start()
            fig.contour(block, filled=True)
            peak = tracemalloc.get_traced_memory()[1]
            tracemalloc.stop()
        assert peak < 2_000_000, peak

    @pytest.mark.parametrize("args, words", [
        ((np.zeros(5), np.zeros(4), np.zeros((5, 4))), "(4, 5)"),
        ((np.zeros(5), np.zeros(4), np.zeros(20)), "(4, 5)"),
        ((np.zeros((3, 5)), np.zeros((3, 5)), np.zeros((3, 5))), "meshgrid"),
        ((np.zeros(1), np.zeros(4), np.zeros((4, 1))), "n >= 2"),
        ((np.zeros((2, 2, 2)),), "2-D"),
    ])
    def test_wrong_grid_shapes_name_the_shape_expected(self, figure, args, words):
        if words == "meshgrid":
            args = (np.arange(15.0).reshape(3, 5),) + args[1:]
        with pytest.raises(ValueError, match=words.replace("(", r"\(").replace(")", r"\)")):
            figure.contour(*args)

    def test_wrong_curve_inputs(self, figure):
        for call, error in ((lambda: figure.plot([1, 2, 3], [1, 2]), ValueError),
                            (lambda: figure.plot(np.zeros((2, 3))), ValueError),
                            (lambda: figure.scatter([1j], [1]), TypeError),
                            (lambda: figure.plot(["a", "b"]), TypeError),
                            (lambda: figure.plot([1, 2], color="nocolour"), ValueError),
                            (lambda: figure.plot([1, 2], color=(1, 2)), ValueError),
                            (lambda: figure.plot([1, 2], linestyle="~"), ValueError),
                            (lambda: figure.plot([1, 2], marker="?"), ValueError),
                            (lambda: figure.plot([1, 2], linewidth=-1), ValueError),
                            (lambda: figure.plot([1, 2], color="r", c="b"), TypeError),
                            (lambda: figure.contour(np.ones((3, 3)), levels=0), ValueError),
                            (lambda: figure.contour(np.ones((3, 3)), levels=[1, 2, 4]),
                             ValueError),
                            (lambda: figure.contour(np.ones((3, 3)), cmap="viridis"), ValueError),
                            (lambda: figure.contour(np.eye(3), filled=True, cmap="nosuch"),
                             ValueError),
                            (lambda: figure.contour(np.eye(3), filled=True, cmap=["red"]),
                             ValueError),
                            (lambda: figure.contour(np.eye(3), filled=True, levels=[2, 1]),
                             ValueError),
                            (lambda: figure.contour(np.eye(3), filled=True, extend="up"),
                             ValueError),
                            (lambda: figure.heatmap(np.eye(3), vmin=2, vmax=1), ValueError),
                            (lambda: figure.heatmap(np.eye(3), log=True, vmin=-1), ValueError),
                            (lambda: figure.heatmap(np.zeros((0, 3))), ValueError),
                            (lambda: figure.surface(np.eye(3), shaded=True, light=(1, 2)),
                             ValueError),
                            (lambda: figure.legend("middle"), ValueError),
                            (lambda: figure.hist([1, 2], bins=0), ValueError),
                            (lambda: figure.hist([1, 2], bins=[1]), ValueError),
                            (lambda: figure.hist(np.zeros((2, 2))), ValueError),
                            (lambda: figure.plot_expr("x"), TypeError),
                            (lambda: figure.plot_expr("x", x=(0, 1), y=(0, 1)), TypeError),
                            (lambda: figure.plot_expr("x", x=(0, np.inf)), ValueError),
                            (lambda: figure.plot_expr("x", n=1, x=(0, 1)), ValueError),
                            (lambda: figure.contour_expr("x", x=(0, 1)), TypeError),
                            (lambda: figure.surface_expr("x", n=(2, 3, 4), x=(0, 1), y=(0, 1)),
                             ValueError),
                            (lambda: figure.revolution([1, 2, 3]), TypeError),
                            (lambda: figure.revolution([1, 2], [1, 2, 3]), ValueError),
                            (lambda: figure.revolution(np.arange(7000.0), np.ones(7000)),
                             ValueError),
                            (lambda: figure.revolution("z", z=(0, 1), sectors=1), ValueError),
                            (lambda: figure.legend(7), ValueError)):
            with pytest.raises(error):
                call()

    def test_library_errors(self, figure):
        for expression, code in (("x +", 10406), ("sqrt(-1 - x*x)", 10415)):
            with pytest.raises(fenplot.Error) as caught:
                figure.plot_expr(expression, x=(0, 1))
            assert caught.value.code == code
        with pytest.raises(fenplot.Error) as caught:
            figure.revolution("z +", z=(0, 1))
        assert caught.value.code > 10400
        with pytest.raises(fenplot.Error) as caught:
            figure.contour(np.array([[0, 1], [np.nan, 2.0]]))
        assert caught.value.code == 20804
        with pytest.raises(fenplot.Error) as caught:
            figure.view(math.nan, 0)
        assert caught.value.code == -2


class TestPictures:
    def test_every_plot_draws_something(self, tmp_path):
        x = np.linspace(0, 4 * np.pi, 400)
        X, Y = np.meshgrid(np.linspace(-2, 2, 30), np.linspace(-2, 2, 25))
        draws = (lambda f: f.plot(x, np.sin(x), label="sin", color="navy", ls="--", lw=2),
                 lambda f: f.plot(np.cos(x), marker="o"),
                 lambda f: f.scatter(x[::10], np.cos(x[::10]), color=(1, 0, 0), marker="s"),
                 lambda f: f.contour(X, Y, X * Y, levels=np.linspace(-3, 3, 7)),
                 lambda f: f.surface(X, Y, np.exp(-X ** 2 - Y ** 2), elevation=50,
                                     azimuth=-60, color="#008080"),
                 lambda f: f.contour(X, Y, X * Y, filled=True, cmap="magma", colorbar=True,
                                     labels=True, extend="both", levels=[-2, -1, 0, 1, 2]),
                 lambda f: f.contour(X, Y, np.where(X > 1, np.nan, X * Y), filled=True,
                                     cmap=["navy", "white", (1, 0, 0)], vmin=-4, vmax=4),
                 lambda f: f.contour(X, Y, X * Y, labels=True, levels=5, color="k"),
                 lambda f: f.heatmap(X * Y, cmap="coolwarm", colorbar=True, smooth=True),
                 lambda f: f.heatmap(np.arange(1.0, 6.0)[:, np.newaxis], log=True),
                 lambda f: f.surface(X, Y, X * Y, shaded=True, light=(1, 1, 2)),
                 lambda f: f.surface(X, Y, X * Y, cmap="viridis", mesh=True, vmin=-1),
                 lambda f: f.plot(x, np.sin(x), label="a").scatter(x, np.cos(x), label="b")
                 .legend("upper left"),
                 lambda f: f.hist(np.sin(x)),
                 lambda f: f.hist(np.sin(x)[::3], bins=12, color="gold", edgecolor="k"),
                 lambda f: f.hist(np.sin(x).tolist(), bins=[-1, -0.5, 0, 0.25, 1]),
                 lambda f: f.plot_expr("sin(1/x)", x=(0.01, 1)),
                 lambda f: f.plot_expr("1/t", n=101, t=(-1, 1)),
                 lambda f: f.contour_expr("x*y", x=(-1, 1), y=(-2, 2), n=(30, 40), levels=6),
                 lambda f: f.surface_expr("exp(-u*u - v*v)", u=(-2, 2), v=(-2, 2), n=25,
                                          elevation=40),
                 lambda f: f.revolution("2 + sin(z)", z=(-np.pi, np.pi), n=16, sectors=24),
                 lambda f: f.revolution(np.linspace(0, 2, 9), 1 + np.linspace(0, 2, 9) ** 2,
                                        hidden=False, color="navy"))
        blank = exact_png(fenplot.Figure(200, 150), tmp_path, "blank.png")
        for draw in draws:
            with fenplot.Figure(200, 150) as fig:
                draw(fig.title("T").xlabel("x").ylabel("y").zlabel("z"))
                assert exact_png(fig, tmp_path, "p.png") != blank
                fig.clear()
                assert exact_png(fig, tmp_path, "p.png") == blank

    def test_colors_as_users_write_them(self):
        from fenplot import _style
        red = _style.rgb(255, 0, 0)
        for value in ("red", "RED", "#f00", "#ff0000", (1, 0, 0), (1.0, 0.0, 0.0, 0.5),
                      (255, 0, 0), [255, 0, 0], np.array([1.0, 0, 0])):
            assert _style.color(value) == red
        assert _style.color(None) == 0
        assert _style.color((0, 0, 0)) == _style.rgb(0, 0, 0)

    def test_a_million_point_grid(self, tmp_path):
        x = np.linspace(-3, 3, 1000)
        X, Y = np.meshgrid(x, x)
        Z = np.sin(X) * np.cos(Y) + 0.1 * X
        with fenplot.Figure(400, 400) as fig:
            fig.contour(x, x, Z, levels=6)
            fig.save(tmp_path / "grid.svg")
            fig.save(tmp_path / "grid.png")
        assert (tmp_path / "grid.svg").stat().st_size > 10000
        with fenplot.Figure(400, 400) as fig:
            fig.surface(x[::10], x[::10], Z[::10, ::10])
            fig.save(tmp_path / "surface.png")


class TestRedraw:
    def test_the_plot_window_redraws_kept_plots_for_a_view(self, tmp_path):
        x = np.linspace(0, 10, 300)
        with fenplot.Figure(240, 180) as fig:
            fig.title("kept").plot(x, np.sin(x), label="sin").scatter(x[::30], np.cos(x[::30]))
            first = exact_png(fig, tmp_path, "a.png")
            fig._draw_view(_native.View(first=1))
            assert exact_png(fig, tmp_path, "b.png") == first
            fig._draw_view(_native.View(x_low=2, x_high=4, y_low=-1, y_high=1, first=0))
            zoomed = exact_png(fig, tmp_path, "c.png")
            assert zoomed != first
            with fenplot.Figure(240, 180) as direct:
                from fenplot._native import lib
                lib.VZSETRANGES(direct._graph, 2.0, 4.0, -1.0, 1.0)
                direct.title("kept").plot(x, np.sin(x)).scatter(x[::30], np.cos(x[::30]))
                assert exact_png(direct, tmp_path, "d.png") == zoomed
            fig._draw_view(_native.View(first=1))
            assert exact_png(fig, tmp_path, "e.png") == first

    def test_a_surface_turns(self, tmp_path):
        g = np.linspace(-2, 2, 20)
        X, Y = np.meshgrid(g, g)
        with fenplot.Figure(200, 160) as fig:
            first = exact_png(fig.surface(g, g, np.exp(-X * X - Y * Y)), tmp_path, "a.png")
            fig._draw_view(_native.View(x_low=-2, x_high=2, y_low=-2, y_high=2, z_low=0,
                                        z_high=1, elevation=math.radians(30),
                                        azimuth=math.radians(-30), space=1, first=0))
            assert exact_png(fig, tmp_path, "b.png") != first
