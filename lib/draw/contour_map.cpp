#include "draw/contour_map.h"

#include "core/assertion.h"
#include "draw/plot_services.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace fenplot::draw {

int axis_check(std::span<const double> values) {
    if (values.size() < 2) return 2;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] < values[i - 1]) return 6;
    return 0;
}

bool all_finite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

double contour_level(int k, int n, double low, double high) {
    const double step = (high - low) / (n + 1);
    double level = low;
    for (int i = 0; i < k; ++i) level += step;
    return level;
}

namespace {

// Where the level crosses the edge from a to b, as a fraction of the way. The two nodes lie
// on different sides of the level, so their difference is not zero.
double crossing(double a, double b, double level) {
    return std::fabs(a - level) / std::fabs(b - a);
}

class LevelWalk {
public:
    LevelWalk(PlotPen& pen, double level) : m_pen(pen), m_level(level) {}
    void lift() { m_down = false; }
    void visit(double x, double y) {
        if (m_down)
            m_pen.draw_to(x, y, m_level);
        else
            m_pen.move_to(x, y, m_level);
        m_down = true;
    }

private:
    PlotPen& m_pen;
    double m_level;
    bool m_down = false;
};

} // namespace

void trace_contours(const GridData& grid, int n, double low, double high,
                    std::span<std::uint8_t> marks, std::span<double> fractions, PlotPen& pen) {
    const std::size_t nx = grid.nx();
    const std::size_t ny = grid.ny();
    FENPLOT_ASSERT(nx >= 2 && ny >= 2);
    FENPLOT_ASSERT(marks.size() >= nx * ny && fractions.size() >= nx - 1);
    std::fill(marks.begin(), marks.end(), std::uint8_t(0));
    // The cells' left x, x[0] plus the widths before, formed once: the same sums for every
    // row and level (without memory for them, formed along each row as the walk goes).
    const std::unique_ptr<double[]> lefts(new (std::nothrow) double[nx]);
    if (lefts) {
        lefts[0] = grid.x[0];
        for (std::size_t j = 0; j + 1 < nx; ++j)
            lefts[j + 1] = lefts[j] + (grid.x[j + 1] - grid.x[j]);
    }
    const double step = (high - low) / (n + 1);
    double level = low;
    for (int k = 1; k <= n; ++k) {
        level += step;
        // A node once below stays below for the higher levels; a node equal to the level
        // counts as above.
        for (std::size_t i = 0; i < ny; ++i) {
            const double* values = grid.row(i);
            std::uint8_t* row_marks = marks.data() + i * nx;
            for (std::size_t j = 0; j < nx; ++j) row_marks[j] |= std::uint8_t(values[j] < level);
        }
        const double* bottom = grid.row(0);
        for (std::size_t j = 0; j + 1 < nx; ++j)
            if (marks[j] != marks[j + 1]) fractions[j] = crossing(bottom[j], bottom[j + 1], level);

        LevelWalk walk(pen, level);
        for (std::size_t i = 0; i + 1 < ny; ++i) {
            // Marks of the cell row's bottom and top nodes, and their values.
            const std::uint8_t* mb = marks.data() + i * nx;
            const std::uint8_t* mt = mb + nx;
            const double* vb = grid.row(i);
            const double* vt = grid.row(i + 1);
            const double y = grid.y[i];
            const double dy = grid.y[i + 1] - y;
            walk.lift();
            double x = grid.x[0];
            if (mb[0] != mt[0]) walk.visit(x, y + crossing(vb[0], vt[0], level) * dy);
            for (std::size_t j = 0; j + 1 < nx; ++j) {
                // Eight cells at a time where no edge of theirs changes side: the walk lifts
                // and nothing else happens there.
                if (lefts && j + 9 <= nx) {
                    std::uint64_t b0, b1, t0, t1;
                    std::memcpy(&b0, mb + j, 8);
                    std::memcpy(&b1, mb + j + 1, 8);
                    std::memcpy(&t0, mt + j, 8);
                    std::memcpy(&t1, mt + j + 1, 8);
                    if (((b0 ^ b1) | (t0 ^ t1) | (b1 ^ t1)) == 0) {
                        walk.lift();
                        j += 7;
                        continue;
                    }
                }
                if (lefts) x = lefts[j];
                const double dx = grid.x[j + 1] - grid.x[j];
                // The bottom edge's fraction was carried from the row below (or the first
                // pass above); the top edge's is kept for the row above.
                if (mb[j] != mb[j + 1]) walk.visit(x + fractions[j] * dx, y);
                if (mt[j] != mt[j + 1]) {
                    fractions[j] = crossing(vt[j], vt[j + 1], level);
                    walk.visit(x + fractions[j] * dx, y + dy);
                }
                if (mb[j + 1] != mt[j + 1])
                    walk.visit(x + dx, y + crossing(vb[j + 1], vt[j + 1], level) * dy);
                else
                    walk.lift();
                x += dx;
            }
        }
        if (k < n && interruption_poll()) return;
    }
}

} // namespace fenplot::draw
