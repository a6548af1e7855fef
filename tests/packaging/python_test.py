"""The Python module of examples/python on the library named by FENPLOT_LIBRARY: arrays to
and from the library, errors as exceptions with the library's code and message, pictures."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "examples", "python"))
import fenplot  # noqa: E402


class Arrays(unittest.TestCase):
    def test_values_go_to_the_library_and_come_back(self):
        for values in ([1.5, -2.0, 3.25], [[1, 2, 3], [4, 5, 6]], [[7.0]]):
            with self.subTest(values=values), fenplot.Array(values) as array:
                self.assertEqual(array.tolist(), values)

    def test_shapes_the_library_cannot_hold(self):
        for values, error in (([], ValueError), ([[1, 2], [3]], ValueError),
                              ([0.0] * (fenplot.ARRAY_LIMIT + 1), fenplot.FenplotError)):
            with self.subTest(count=len(values)), self.assertRaises(error):
                fenplot.Array(values)

    def test_a_disposed_array_refuses_use(self):
        array = fenplot.Array([1.0])
        array.dispose()
        array.dispose()
        with self.assertRaises(ValueError):
            array.tolist()


class Errors(unittest.TestCase):
    def test_the_library_code_and_message(self):
        for expression, code, words in (("1 / (x - x)", 10414, "division by zero"),
                                        ("2 +", None, ""), ("sin(x", None, "")):
            with self.subTest(expression=expression):
                with self.assertRaises(fenplot.FenplotError) as caught:
                    fenplot.evaluate(expression, x=1.0)
                error = caught.exception
                self.assertGreater(error.code, 10400)
                self.assertLess(error.code, 10500)
                if code is not None:
                    self.assertEqual(error.code, code)
                self.assertIn(words, error.message)
                self.assertTrue(error.message, "the library's message is missing")
                self.assertIn(str(error.code), str(error))

    def test_plot_errors(self):
        with fenplot.Graph(200, 150) as graph:
            cases = (
                (dict(expression="x +* y"), range(10401, 10500)),
                (dict(levels=0), (20805,)),
                (dict(nx=100, ny=100), (20801,)),  # more nodes than an array holds
                (dict(low=5, high=1), (20803,)),
            )
            for arguments, codes in cases:
                with self.subTest(arguments=arguments):
                    call = dict(expression="x * y", x_range=(0, 1), y_range=(0, 1))
                    call.update(arguments)
                    with self.assertRaises(fenplot.FenplotError) as caught:
                        graph.contours(**call)
                    self.assertIn(caught.exception.code, codes)

    def test_python_values_of_the_wrong_kind(self):
        with fenplot.Graph(200, 150) as graph:
            for call, error in ((lambda: graph.contours(3, (0, 1), (0, 1)), TypeError),
                                (lambda: graph.contours("x\0y", (0, 1), (0, 1)), ValueError),
                                (lambda: graph.contours("x", (0, 1), (0, 1), nx=70000), ValueError)):
                with self.assertRaises(error):
                    call()
        with self.assertRaises(ValueError):
            graph.clear()  # closed


class Pictures(unittest.TestCase):
    def inked(self, graph, x0, y0, x1, y1):
        background = graph.pixel(0, 0)
        return sum(graph.pixel(x, y) != background for y in range(y0, y1) for x in range(x0, x1))

    def test_contours_and_a_surface_drawn_and_saved(self):
        with tempfile.TemporaryDirectory() as folder, fenplot.Graph(320, 240) as graph:
            self.assertEqual(graph.backend, "headless")
            graph.set_margins(50, 10, 10, 30)
            graph.contours("x^2 + y^2", (-1, 1), (-1, 1), levels=5, high=1, axes=False)
            graph.show()
            self.assertGreater(self.inked(graph, 50, 10, 310, 210), 300)
            self.assertEqual(self.inked(graph, 0, 0, 40, 240), 0, "no axes were asked for")
            path = os.path.join(folder, "contours.png")
            graph.save_png(path)
            with open(path, "rb") as file:
                self.assertEqual(file.read(8), b"\x89PNG\r\n\x1a\n")

            graph.clear()
            graph.show()
            self.assertEqual(self.inked(graph, 0, 0, 320, 240), 0)
            graph.surface_of([0, 1, 2], [0, 1], [[0, 1], [1, 2], [0, 0]], axes=False)
            graph.show()
            self.assertGreater(self.inked(graph, 0, 0, 320, 240), 100)
            with self.assertRaises(OSError):
                graph.save_png(os.path.join(folder, "missing", "x.png"))


if __name__ == "__main__":
    unittest.main()
