#pragma once

// Recording sinks and a hand-made view for the drawer tests.

#include "core/grap_settings.h"
#include "draw/floating_horizon.h"
#include "draw/plot_sinks.h"
#include "draw_fixture.h"
#include "grap/projection.h"

#include <cstdint>
#include <vector>

namespace fenplot::draw::recorders {

// A pen's moves and draws, without its other events.
struct PenStep {
    bool draw = false;
    double x = 0, y = 0, z = 0;
};

inline std::vector<PenStep> steps_of(const RecordingPen& pen) {
    std::vector<PenStep> steps;
    for (const PenEvent& e : pen.events)
        if (e.kind == PenEvent::Move || e.kind == PenEvent::Draw)
            steps.push_back(
                {e.kind == PenEvent::Draw, e.points[0].x, e.points[0].y, e.points[0].z});
    return steps;
}

struct Line {
    std::uint32_t color = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const Line&, const Line&) = default;
};

class RecordingLines : public PixelLines {
public:
    void set_color(std::uint32_t c) override { color = c; }
    void line(int x1, int y1, int x2, int y2) override { lines.push_back({color, x1, y1, x2, y2}); }
    std::uint32_t color = 0;
    std::vector<Line> lines;
};

// A linear view with the same pixels per unit on every axis and the origin at (ox, oy).
inline grap::GrapSettings make_view(double elevation, double azimuth, double pixels_per_unit,
                                    double ox, double oy) {
    grap::GrapSettings view;
    view.elevation = elevation;
    view.azimuth = azimuth;
    view.space_view = true;
    view.scale.sx = view.scale.sy = view.scale.sz = pixels_per_unit;
    grap::compute_view_correction(view);
    view.scale.offset_x = ox;
    view.scale.offset_y = oy;
    return view;
}

} // namespace fenplot::draw::recorders
