"""A first program in Python: a titled contour map of a numpy grid and a curve, saved."""
import numpy as np

import fenplot

# numpy's meshgrid layout: Z[j, i] belongs to (x[i], y[j]).
x = np.linspace(-3, 3, 200)
y = np.linspace(-2, 2, 150)
X, Y = np.meshgrid(x, y)
Z = np.sin(X) * np.cos(Y) + X * Y / 10

fig = fenplot.Figure(480, 360)
fig.title("sin x cos y + x y / 10")
fig.xlabel("x")
fig.ylabel("y")
fig.contour(x, y, Z, levels=12)
fig.save("first_contour_py.png", format="png-exact")

t = np.linspace(0, 10, 500)
curve = fenplot.Figure(480, 360)
curve.title("A damped sine")
curve.xlabel("t [s]")
curve.plot(t, np.exp(-0.2 * t) * np.sin(3 * t), label="signal")
curve.save("first_curve_py.png", format="png-exact")
curve.save("first_curve_py.svg")
print("wrote first_contour_py.png, first_curve_py.png and first_curve_py.svg")
