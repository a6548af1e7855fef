/*
 * Draws lines, symbols, labels, error bars and polygons given in user coordinates on the current
 * graph, and does nothing when there is none. Points are projected to window coordinates as
 * doubles, tested against the clip limit, and only then rounded to pixels; the unrounded position
 * goes along for the recording. Line drawing runs through a pen kept in the scale state, in user
 * and in window coordinates, so each segment starts where the last pen call ended. After SetScales
 * a move is needed before drawing, since the pen's window position still belongs to the earlier
 * scale.
 */
#include "grap/user_drawing.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/heap_handle.h"
#include "core/last_error.h"
#include "core/pstring.h"
#include "grap/misuse.h"
#include "grap/projection.h"
#include "grap/scales.h"
#include "window/primitives.h"
#include "window/state_saver.h"
#include "window/style.h"
#include "window/text.h"

#include <fenwin/geometry.h>
#include <fenwin/heap.h>

#include <cmath>
#include <cstddef>
#include <optional>

namespace fenplot::grap {

namespace {

// A rounded window coordinate; callers pass values within the clip limit.
std::int32_t pixel_of(double v) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return std::int32_t(round_half_even(v));
}

// Clip class of one coordinate: 1 below the limit, 4 above it, 2 within.
int clip_class(double v) {
    // The values 1, 2 and 4 let clip_coordinate read from one difference which limits are crossed
    // and by which end. The limit itself counts as within, so an end moved onto it passes the
    // later check.
    if (v < -clip_limit) return 1;
    if (v > clip_limit) return 4;
    return 2;
}

// A line end in unrounded window coordinates, so that clipping does not bend the line by rounding.
struct WindowPoint {
    double x, y;
};

// Clips P1-P2 in one coordinate (c = 0 for x, 1 for y) against +-clip_limit.
void clip_coordinate(WindowPoint& p1, WindowPoint& p2, int c) {
    auto coord = [c](WindowPoint& p) -> double& { return c == 0 ? p.x : p.y; };
    auto other = [c](WindowPoint& p) -> double& { return c == 0 ? p.y : p.x; };
    // An odd difference means that exactly one end is below the lower limit, and a difference of 2
    // or more in size that exactly one is above the upper one. From below to above, d = 4 - 1 = 3,
    // so both cuts are made. With equal classes d is 0 and nothing moves, even if both ends are
    // outside.
    const int d = clip_class(coord(p2)) - clip_class(coord(p1));
    auto clip_at = [&](double limit, bool move_p2) {
        // The classes differ here, so the divisor is not zero. For P1 = (-40000, 0) and P2 =
        // (20000, 60), t = 60 + 50000 / 60000 * (0 - 60) = 10, and P1 becomes (-30000, 10).
        const double t =
            other(p2) + (limit - coord(p2)) / (coord(p1) - coord(p2)) * (other(p1) - other(p2));
        WindowPoint& moved = move_p2 ? p2 : p1;
        coord(moved) = limit;
        other(moved) = t;
    };
    // The end to move follows from the sign: a positive d means P1 is the lower end, so P1 goes to
    // the lower limit here and P2 to the upper one in the next step.
    if (d % 2 != 0) clip_at(-clip_limit, d < 0);
    if (d >= 2 || d <= -2) clip_at(clip_limit, d > 0);
}

GrapSettings* settings() {
    core::GraphRecord* graph = core::current_graph();
    return graph ? &graph->grap : nullptr;
}

bool finite_point(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

// The symbol of the table at a window pixel in the current pen.
void draw_symbol(int symbol, std::int32_t x, std::int32_t y, std::int32_t s) {
    // s is half the size of the symbol; symbol 1 is a single pixel and ignores it. Symbols 7, 8
    // and 9 are the filled forms of 4, 5 and 6.
    switch (symbol) {
    case 1:
        window::pixel(x, y);
        break;
    case 2:
        window::line(x - s, y, x + s, y);
        window::line(x, y - s, x, y + s);
        break;
    case 3:
        window::line(x + s, y + s, x - s, y - s);
        window::line(x - s, y + s, x + s, y - s);
        break;
    case 4:
    case 7:
        window::rectangle(x - s, y - s, x + s, y + s, window::fill_if(symbol == 7));
        break;
    case 5:
    case 8: {
        // The first corner is repeated to close the outline. Window y grows downwards, so y - s is
        // the tip at the top.
        const fenwin::Point points[] = {{x, y - s}, {x + s, y + s}, {x - s, y + s}, {x, y - s}};
        window::poly(points, window::fill_if(symbol == 8));
        break;
    }
    case 6:
    case 9:
        window::circle(x, y, s, window::fill_if(symbol == 9));
        break;
    default:
        break;
    }
}

// Half-lengths of error bars are kept to twice the clip limit, so the caps stay
// representable however far the bar would reach.
double bar_half_length(double window_distance) {
    // An infinite distance ends up as 60000. NaN becomes 0, which draws no bar for a symbol size
    // of 0 or more.
    const double h = round_half_even(std::fabs(window_distance));
    return std::isnan(h) ? 0.0 : std::fmin(h, 2 * clip_limit);
}

} // namespace

void PenMoveTo3(double x, double y, double z) {
    GrapSettings* g = settings();
    if (!g) return;
    ScaleState& s = g->scale;
    s.pen_x = x;
    s.pen_y = y;
    s.pen_z = z;
    s.pen_window_x = ProjectX(*g, x, y, z);
    s.pen_window_y = ProjectY(*g, x, y, z);
    // The pen moves even to a point outside the limit; the flag tells the next PenDrawTo3 whether
    // its start was inside.
    s.pen_inside = InsideClipLimit(s.pen_window_x, s.pen_window_y);
}

void PenDrawTo3(double x, double y, double z) {
    GrapSettings* g = settings();
    if (!g) return;
    ScaleState& s = g->scale;
    const double wx = ProjectX(*g, x, y, z);
    const double wy = ProjectY(*g, x, y, z);
    const bool inside = InsideClipLimit(wx, wy);
    // One end inside is enough to draw, and clipped_line cuts the other. A NaN point counts as
    // outside and is refused by clipped_line, so it leaves a gap in a curve both before and after
    // it.
    if (inside || s.pen_inside) clipped_line(s.pen_window_x, s.pen_window_y, wx, wy);
    // Stored only after the line, which still needs the old window position as its start. The pen
    // moves on whether or not anything was drawn.
    s.pen_x = x;
    s.pen_y = y;
    s.pen_z = z;
    s.pen_window_x = wx;
    s.pen_window_y = wy;
    s.pen_inside = inside;
}

void PenMoveTo(double x, double y) {
    if (GrapSettings* g = settings()) PenMoveTo3(x, y, g->plane_height);
}

void PenDrawTo(double x, double y) {
    if (GrapSettings* g = settings()) PenDrawTo3(x, y, g->plane_height);
}

void PenMoveRel3(double dx, double dy, double dz) {
    // The step is added in user units, on a logarithmic axis too: from x = 10, dx = 90 leads to
    // 100.
    if (GrapSettings* g = settings())
        PenMoveTo3(g->scale.pen_x + dx, g->scale.pen_y + dy, g->scale.pen_z + dz);
}

void PenDrawRel3(double dx, double dy, double dz) {
    if (GrapSettings* g = settings())
        PenDrawTo3(g->scale.pen_x + dx, g->scale.pen_y + dy, g->scale.pen_z + dz);
}

void clipped_line(double x1, double y1, double x2, double y2) {
    // A NaN or infinite end has no place on the line to clip to.
    if (!finite_point(x1, y1) || !finite_point(x2, y2)) return;
    WindowPoint p1{x1, y1};
    WindowPoint p2{x2, y2};
    if (!InsideClipLimit(x1, y1) || !InsideClipLimit(x2, y2)) {
        // y is clipped after x and works on the ends already moved. Both passes are needed before
        // the test, because a line may cross the limit in x and still lie wholly above or below
        // the square.
        clip_coordinate(p1, p2, 0);
        clip_coordinate(p1, p2, 1);
        // Both ends beyond the same side of the square: no part of the line is kept.
        if (clip_class(p1.x) != 2 || clip_class(p1.y) != 2 || clip_class(p2.x) != 2 ||
            clip_class(p2.y) != 2)
            return;
    }
    // The rounded ends are for the pixels, the second pair carries the same ends unrounded.
    window::line({pixel_of(p1.x), pixel_of(p1.y)}, {pixel_of(p2.x), pixel_of(p2.y)}, {p1.x, p1.y},
                 {p2.x, p2.y});
}

void PlotSymbol3(double x, double y, double z, int symbol) {
    core::GraphRecord* graph = core::current_graph();
    // Symbol 0 means no symbol and is no misuse; ErrorBar can pass it on to get the bars alone.
    if (!graph || symbol == 0) return;
    if (symbol < 0 || symbol > 9) {
        report_misuse("wrong symbol constant");
        return;
    }
    const GrapSettings& g = graph->grap;
    const double wx = ProjectX(g, x, y, z);
    const double wy = ProjectY(g, x, y, z);
    if (!InsideClipLimit(wx, wy)) return;
    const window::StateSaver saved(*graph, window::Saved::Pen);
    // Without a symbol colour of its own the symbol keeps the colour of the saved pen, but takes
    // the other two pen values given here. The saver brings the old pen back on return.
    window::set_pen(g.symbol_color_flag ? g.symbol_color : saved.pen().color, 1, 1);
    const std::int32_t px = pixel_of(wx), py = pixel_of(wy);
    // The fraction lost by rounding, at most half a pixel each way: wx = 100.3 gives px = 100 and
    // an offset of 0.3. It must stay alive while the symbol is drawn.
    const window::RecordingOffset real({wx - px, wy - py});
    draw_symbol(symbol, px, py, g.symbol_size);
}

void PlotSymbol(double x, double y, int symbol) {
    if (GrapSettings* g = settings()) PlotSymbol3(x, y, g->plane_height, symbol);
}

void CrossWires(double x, double y) {
    GrapSettings* g = settings();
    if (!g) return;
    const ScaleState& s = g->scale;
    // The wires are drawn with the pen, so its former position is lost: it ends at x and the high
    // end of the y axis.
    PenMoveTo(s.low_end[axis_x], y);
    PenDrawTo(s.high_end[axis_x], y);
    PenMoveTo(x, s.low_end[axis_y]);
    PenDrawTo(x, s.high_end[axis_y]);
}

void CrossWires3(double x, double y, double z) {
    GrapSettings* g = settings();
    if (!g) return;
    const ScaleState& s = g->scale;
    PenMoveTo3(s.low_end[axis_x], y, z);
    PenDrawTo3(s.high_end[axis_x], y, z);
    PenMoveTo3(x, s.low_end[axis_y], z);
    PenDrawTo3(x, s.high_end[axis_y], z);
    // The last wire runs along z, so the pen is left at the high end of that axis.
    PenMoveTo3(x, y, s.low_end[axis_z]);
    PenDrawTo3(x, y, s.high_end[axis_z]);
}

void GraphLabel3(double x, double y, double z, std::string_view text) {
    GrapSettings* g = settings();
    if (!g) return;
    if (text.size() > core::PString::capacity) text = text.substr(0, core::PString::capacity);
    // The label offsets are window pixels and are added after the projection. The clip test sees
    // the shifted position, so it is the place of the text that decides and not the labelled
    // point.
    const double wx = ProjectX(*g, x, y, z) + g->label_offset_x;
    const double wy = ProjectY(*g, x, y, z) + g->label_offset_y;
    if (!InsideClipLimit(wx, wy)) return;
    const std::int32_t px = pixel_of(wx), py = pixel_of(wy);
    const window::RecordingOffset real({wx - px, wy - py});
    window::text_output(px, py, text);
}

void GraphLabel(double x, double y, std::string_view text) {
    if (GrapSettings* g = settings()) GraphLabel3(x, y, g->plane_height, text);
}

void ErrorBar(double x, double y, double dx, double dy, int symbol) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    const GrapSettings& g = graph->grap;
    const double z = g.plane_height;
    const double wx = ProjectX(g, x, y, z);
    const double wy = ProjectY(g, x, y, z);
    if (!InsideClipLimit(wx, wy)) return;
    // The pen is saved and changed only when symbols have their own colour; otherwise the bars use
    // the current pen.
    std::optional<window::StateSaver> saved;
    if (g.symbol_color_flag) {
        saved.emplace(*graph, window::Saved::Pen);
        window::set_pen(g.symbol_color, 1, 1);
    }
    const std::int32_t xi = pixel_of(wx);
    const std::int32_t yi = pixel_of(wy);
    const std::int32_t s = g.symbol_size;
    // One length serves both arms, so the bar is symmetric in pixels. On a logarithmic x axis with
    // x = 10 and dx = 90, the right arm reaches 100 and the left one about 1, not -80.
    const double hx = bar_half_length(ProjectX(g, x + dx, y, z) - xi);
    const double hy = bar_half_length(ProjectY(g, x, y + dy, z) - yi);
    std::optional<window::RecordingOffset> real;
    real.emplace(fenwin::PointF{wx - xi, wy - yi});
    // An arm no longer than the symbol's half-size is left out: with s = 4, a length of 4 draws
    // nothing and 5 draws the bar and its two caps.
    if (s < hx) {
        // Needs 32 bits: with a centre near 30000 and a half-length of 60000, an end can lie near
        // 90000.
        const auto h = std::int32_t(hx);
        window::line(xi - h, yi, xi + h, yi);
        window::line(xi - h, yi - s, xi - h, yi + s);
        window::line(xi + h, yi - s, xi + h, yi + s);
    }
    if (s < hy) {
        const auto h = std::int32_t(hy);
        window::line(xi, yi - h, xi, yi + h);
        window::line(xi - s, yi - h, xi + s, yi - h);
        window::line(xi - s, yi + h, xi + s, yi + h);
    }
    // Ended here because PlotSymbol3 sets an offset of its own for the same point.
    real.reset();
    PlotSymbol3(x, y, z, symbol);
}

bool DrawUserPolygon(const double* xs, const double* ys, const double* zs, int count, int stride,
                     int dimension, window::Fill fill) {
    core::GraphRecord* graph = core::current_graph();
    // Nothing to draw counts as success; false is returned only for lack of room. The count is
    // tested before it becomes unsigned, where a negative one would turn into a huge number. zs
    // may be null unless dimension is 3.
    if (!graph || count <= 0 || !xs || !ys || (dimension == 3 && !zs)) return true;
    const std::size_t n = std::size_t(count);
    if (fenwin::heap::largest_free_block() < 2 * n * std::size_t(dimension)) {
        core::RecordError(polygon_room_code, polygon_room_text);
        return false;
    }
    // Owned, so that the block goes back also when drawing throws.
    const core::HeapHandle<fenwin::Point> block(
        static_cast<fenwin::Point*>(fenwin::heap::allocate(n * sizeof(fenwin::Point))));
    // The real window points beside the pixels, for the recording.
    const core::HeapHandle<fenwin::PointF> real_block(
        static_cast<fenwin::PointF*>(fenwin::heap::allocate(n * sizeof(fenwin::PointF))));
    fenwin::Point* points = block.get();
    fenwin::PointF* reals = real_block.get();
    // The room test above does not replace this check, since either of the two allocations can
    // still fail.
    if (!points || !reals) {
        core::RecordError(polygon_room_code, polygon_room_text);
        return false;
    }
    const GrapSettings& g = graph->grap;
    std::size_t kept = 0;
    std::size_t t = 0;
    // The stride counts doubles, not bytes: with stride 2 and three points, elements 0, 2 and 4 of
    // each array are read. Coordinates stored side by side can thus be passed as pointers into one
    // array.
    for (std::size_t i = 0; i < n; ++i, t += std::size_t(stride)) {
        const double z = dimension == 3 ? zs[t] : g.plane_height;
        const double wx = ProjectX(g, xs[t], ys[t], z);
        const double wy = ProjectY(g, xs[t], ys[t], z);
        // A point outside the limit is dropped and not clipped, so its neighbours are joined
        // directly. NaN points fail this test as well.
        if (InsideClipLimit(wx, wy)) {
            // Both arrays share one index, which is raised only by the second store, so each pixel
            // keeps its real point beside it.
            reals[kept] = {wx, wy};
            points[kept++] = {pixel_of(wx), pixel_of(wy)};
        }
    }
    // Only the kept points are passed on, possibly none; the result is true even then.
    window::poly({points, kept}, {reals, kept}, fill);
    return true;
}

} // namespace fenplot::grap
