/*
 * Builds input arrays for plots and captures the resulting pen calls as data. vector_of and
 * grid_of fill owning arrays; RecordingPen turns each call into a PenEvent, appended in call
 * order, so a test can check the whole sequence or pick out one kind. The pen never clears its
 * log, so reusing it for a second plot keeps the first plot's events.
 */
#pragma once

// A graph record without a window (enough for ranges, scales and the plots' geometry) and
// a pen that records what a plot draws.

#include "arrays/real_array.h"
#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/last_error.h"
#include "draw/plot_pen.h"
#include "grap/graph_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace fenplot::draw {

struct ArrayDeleter {
    void operator()(arrays::RealArray* a) const { arrays::dispose_real_array(a); }
};
using Array = std::unique_ptr<arrays::RealArray, ArrayDeleter>;

inline Array vector_of(std::initializer_list<double> values) {
    Array a(arrays::new_real_array(1, int(values.size()), 1, 1));
    int i = 0;
    for (double v : values) a->elements[i++] = v;
    return a;
}

// value[i, j] = rows[i - 1][j - 1].
inline Array grid_of(std::initializer_list<std::initializer_list<double>> rows) {
    // The first row sets the width, so there must be at least one row and all rows must be equally
    // long; the fill loop does not check.
    int n1 = int(rows.size()), n2 = int(rows.begin()->size());
    Array a(arrays::new_real_array(2, n1, n2, 1));
    // k runs on across rows, so the second index varies fastest: in a 2 x 3 grid, value[2, 1]
    // lands in elements[3].
    int k = 0;
    for (const auto& row : rows)
        for (double v : row) a->elements[k++] = v;
    return a;
}

struct Point3 {
    double x = 0, y = 0, z = 0;
};

// One thing the plot drew.
struct PenEvent {
    enum Kind { Move, Draw, Symbol, Fill, Outline, Color, Style } kind;
    std::vector<Point3> points; // one for moves, lines and symbols; the polygon's corners
    // Stays 0 for moves, lines and polygons.
    int value = 0;              // symbol code, pen colour or style
};

class RecordingPen final : public PlotPen {
public:
    void move_to(double x, double y, double z) override { add(PenEvent::Move, {{x, y, z}}); }
    void draw_to(double x, double y, double z) override { add(PenEvent::Draw, {{x, y, z}}); }
    void symbol(double x, double y, double z, int code) override {
        add(PenEvent::Symbol, {{x, y, z}}, code);
    }
    void polygon(const double* xs, const double* ys, const double* zs, int count,
                 fenplot::window::Fill fill) override {
        std::vector<Point3> points;
        // A null zs puts the polygon in the plane z = 0.
        for (int i = 0; i < count; ++i) points.push_back({xs[i], ys[i], zs ? zs[i] : 0});
        add(fill == fenplot::window::Fill::Filled ? PenEvent::Fill : PenEvent::Outline, points);
    }
    void set_pen_color(std::uint32_t color) override {
        add(PenEvent::Color, {}, int(color));
        pen_color = color;
    }
    void set_line_style(int style) override { add(PenEvent::Style, {}, style); }

    // Returns copies in recorded order, so later pen calls do not affect them.
    std::vector<PenEvent> of(PenEvent::Kind kind) const {
        std::vector<PenEvent> out;
        for (const PenEvent& e : events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }

    std::vector<PenEvent> events;
    std::uint32_t pen_color = 0;

private:
    void add(PenEvent::Kind kind, std::vector<Point3> points, int value = 0) {
        events.push_back({kind, std::move(points), value});
    }
};

using WindowlessGraph = grap::GraphFixture;

} // namespace fenplot::draw
