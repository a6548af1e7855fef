#pragma once

// The contour and surface benchmark scenes, on data sampled once: Rosenbrock's function for
// contours and |sin(x + iy)| for surfaces, the same data that gnuplot draws beside them
// (bench/gnuplot_peer.sh).

#include "draw/surface_plots.h"

#include <fenplot.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

namespace fenplot::bench {

inline constexpr double pi = std::numbers::pi;

// A function sampled on an even grid: values row by row (row i at y[i]).
struct Sampled {
    std::vector<double> x, y, values;
    fenplot::draw::GridData grid() const { return {x, y, values.data()}; }
};

template <typename F>
Sampled sample(F f, double x0, double x1, int nx, double y0, double y1, int ny) {
    Sampled s;
    for (int j = 0; j < nx; ++j) s.x.push_back(x0 + (x1 - x0) * j / (nx - 1));
    for (int i = 0; i < ny; ++i) s.y.push_back(y0 + (y1 - y0) * i / (ny - 1));
    for (double y : s.y)
        for (double x : s.x) s.values.push_back(f(x, y));
    return s;
}

inline double rosenbrock(double x, double y) {
    return 10 * (y - x * x) * (y - x * x) + (1 - x) * (1 - x);
}

// |sin(x + iy)| = sqrt(sin^2 x cosh^2 y + cos^2 x sinh^2 y)
inline double complex_sine_modulus(double x, double y) {
    const double a = std::sin(x) * std::cosh(y), b = std::cos(x) * std::sinh(y);
    return std::sqrt(a * a + b * b);
}

inline Sampled contour_data(int nx, int ny) {
    return sample(rosenbrock, -2, 2, nx, -1, 3, ny);
}
inline Sampled surface_data(int n) {
    return sample(complex_sine_modulus, -pi, pi, n, -1, 1, n);
}

// Writes the grid as gnuplot reads it: one block of "x y z" lines per y, blank-separated.
inline void write_gnuplot_data(const Sampled& s, const std::filesystem::path& path) {
    std::ofstream out(path);
    out.precision(17);
    for (std::size_t i = 0; i < s.y.size(); ++i) {
        for (std::size_t j = 0; j < s.x.size(); ++j)
            out << s.x[j] << ' ' << s.y[i] << ' ' << s.values[i * s.x.size() + j] << '\n';
        out << '\n';
    }
}

// The arrays of the exports, filled from a sample.
struct Arrays {
    VZARRAY x, y, values;
    explicit Arrays(const Sampled& s) {
        const int nx = int(s.x.size()), ny = int(s.y.size());
        x = VZNEWARRAY1(int16_t(nx));
        y = VZNEWARRAY1(int16_t(ny));
        values = VZNEWARRAY2(int16_t(nx), int16_t(ny));
        for (int j = 1; j <= nx; ++j) VZSETARRAY1(x, int16_t(j), s.x[std::size_t(j - 1)]);
        for (int i = 1; i <= ny; ++i) VZSETARRAY1(y, int16_t(i), s.y[std::size_t(i - 1)]);
        for (int j = 1; j <= nx; ++j)
            for (int i = 1; i <= ny; ++i)
                VZSETARRAY2(values, int16_t(j), int16_t(i),
                            s.values[std::size_t(i - 1) * std::size_t(nx) + std::size_t(j - 1)]);
    }
    ~Arrays() {
        VZDISPOSEARRAY(x);
        VZDISPOSEARRAY(y);
        VZDISPOSEARRAY(values);
    }
    Arrays(const Arrays&) = delete;
    Arrays& operator=(const Arrays&) = delete;
};

// A damped sine sampled at n points on [0, 20]: the curve scene.
struct Curve {
    std::vector<double> x, y;
};
inline Curve curve_data(int n) {
    Curve c;
    for (int k = 0; k < n; ++k) {
        const double x = 20.0 * k / (n - 1);
        c.x.push_back(x);
        c.y.push_back(std::sin(x) * std::exp(-x / 5));
    }
    return c;
}
inline void write_curve_data(const Curve& c, const std::filesystem::path& path) {
    std::ofstream out(path);
    out.precision(17);
    for (std::size_t k = 0; k < c.x.size(); ++k) out << c.x[k] << ' ' << c.y[k] << '\n';
}

inline constexpr VZCOLOR cyan = 0xffff00;
inline constexpr VZCOLOR light_blue = 0xff8080;

inline void contour_picture(VZGRAPH g, const Arrays& a, int nx, int ny) {
    VZCLEARWINDOW(g);
    VZSETMARGINS(g, 60, 20, 20, 40);
    VZDRAWCONTOURSARRAY(g, a.x, a.y, a.values, int16_t(nx), int16_t(ny), 20, 0, 20, 1, cyan, 3);
}

inline void surface_view(VZGRAPH g) {
    VZSETMARGINS(g, 20, 20, 20, 20);
    VZSETRANGES3(g, -pi, pi, -1, 1, 0, 2);
    VZSETVIEW3D(g);
    VZSETSCALES(g);
}

inline void surface_picture(VZGRAPH g, const Arrays& a, int n, int mode) {
    VZCLEARWINDOW(g);
    surface_view(g);
    VZDRAWSURFACEARRAY(g, a.x, a.y, a.values, int16_t(n), int16_t(n), uint8_t(mode), cyan,
                       light_blue, 0);
}

// The curve through its samples with numbered axes, as gnuplot and matplotlib draw it.
inline void curve_picture(VZGRAPH g, const Curve& c) {
    VZCLEARWINDOW(g);
    VZSETMARGINS(g, 60, 20, 20, 40);
    VZSETRANGES(g, 0, 20, -1, 1);
    VZSETSCALES(g);
    VZDRAWAXES(g);
    VZLABELAXES(g);
    VZGRAPHCOLOR(g, cyan);
    VZMOVEABS(g, c.x[0], c.y[0]);
    for (std::size_t k = 1; k < c.x.size(); ++k) VZDRAWABS(g, c.x[k], c.y[k]);
}

} // namespace fenplot::bench
