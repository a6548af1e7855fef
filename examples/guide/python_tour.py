"""The Python package on numpy arrays: filled contours, a legend, numerics."""
import numpy as np

import fenplot

x = np.linspace(-3, 3, 300)
y = np.linspace(-2, 2, 200)
X, Y = np.meshgrid(x, y)
Z = np.exp(-(X - 1) ** 2 - Y**2) - 0.7 * np.exp(-(X + 1) ** 2 - (Y - 0.5) ** 2)

# Filled bands with level lines, labels and a colour bar; arrays are read in place.
fig = fenplot.Figure(480, 360)
fig.title("Two Gaussians")
fig.contour(x, y, Z, levels=10, filled=True, cmap="viridis", colorbar=True, labels=True)
fig.save("tour_filled.png", format="png-exact")

# Two curves and a legend where it covers the least.
t = np.linspace(0, 6, 400)
fig = fenplot.Figure(480, 360)
fig.plot(t, np.sin(t), label="sin t", linewidth=2)
fig.plot(t, 0.5 * np.cos(2 * t), label="cos(2t) / 2", linestyle="--")
fig.legend()
fig.save("tour_legend.png", format="png-exact")

# Numerics: formulas as text or Python functions, vectorised over arrays.
print("root of cos x - x:", round(fenplot.root("cos(x) - x", 0, 1), 10))
print("root of a Python function:", round(fenplot.root(lambda v: v**3 - 2 * v - 5, 2, 3), 10))
print("minimum of (x-1)^2 + 3 at", round(fenplot.minimize("(x - 1)^2 + 3", 0, 3), 6))
print("integral of exp(-x^2) on [0, 2]:", round(fenplot.integrate("exp(-x^2)", 0, 2), 10))
values = fenplot.evaluate("x^2 + y", x=np.array([1.0, 2.0, 3.0]), y=np.array([0.5, 0.5, 0.5]))
print("x^2 + y at three points:", values)
spectrum = fenplot.fft(np.cos(2 * np.pi * 2 * np.arange(8) / 8))
print("|fft| of cos(2 pi 2 k / 8):", np.round(np.abs(spectrum), 3))
