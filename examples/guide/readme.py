import numpy as np, fenplot
x = np.linspace(0, 10, 1000)
fenplot.Figure(480, 300).plot(x, np.sin(x) * np.exp(-x / 5)).save("readme_sine.png")
