/*
 * Draws the axes of the current graph: the grid, the axis lines or box, the pips, the titles and
 * the numbers. The ranges, steps and crossings come from the graph's scale state, which must be
 * set beforehand because nothing here computes it. axis_line turns that state into a line in user
 * coordinates, which is projected to window pixels as doubles and rounded late, so that distances
 * and recorded positions keep their fractions. DrawAxes paints grid, lines, pips and titles in
 * that order, while the numbers need a separate call to LabelAxes. Changes of pen, font and text
 * settings are made under a StateSaver, and the drawing entry points do nothing without a current
 * graph.
 */
#include "grap/axes.h"

#include "core/assertion.h"
#include "core/current_graph.h"
#include "core/graph_record.h"
#include "grap/misuse.h"
#include "grap/number_format.h"
#include "grap/projection.h"
#include "grap/scales.h"
#include "grap/titles.h"
#include "grap/user_drawing.h"
#include "window/primitives.h"
#include "window/state_saver.h"
#include "window/style.h"
#include "window/text.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace fenplot::grap {

namespace {

// Added to window differences so that an axis seen end-on still has a direction.
constexpr double direction_term = 1.2e-11;
// An axis seen end-on has both differences equal to direction_term, whose product of about
// 1.44e-22 lies below this bound, so it does not count as diagonal.
constexpr double diagonal_term = 1.2e-16;
// Minor pips are drawn only when neighbouring ones lie farther apart than this (squared
// window pixels).
constexpr double minor_pip_spacing = 15;
// Loops over steps stop short of this many elements: a count beyond it comes from a step
// too small for its range.
constexpr double max_steps = 32767;
// An axis value this close to zero, as a fraction of its step, is zero that the repeated
// addition of the step missed by rounding; it is written as zero, not as "-0.0". Far below
// the places a number shows, so it changes no other text.
constexpr double zero_fraction_of_step = 1e-6;

// Coordinates stay unrounded here, and a projection may yield values that are not finite; code
// that draws at such a point has to test for that first.
struct WindowPoint {
    double x = 0, y = 0;
};

WindowPoint project(const GrapSettings& g, const double p[3]) {
    return {ProjectX(g, p[0], p[1], p[2]), ProjectY(g, p[0], p[1], p[2])};
}

// A value beyond the window limit is held at the limit, so the result can differ from v by far
// more than half a pixel; build relies on noticing that.
std::int32_t rounded(double v) {
    return to_window_coordinate(v);
}

// Number of whole steps from lo to hi, or -1 when that is no usable loop bound.
int step_count(double lo, double hi, double step) {
    // Rounding to the nearest whole number repairs quotients that fall just short: 0.3 / 0.1 gives
    // 2.9999999999999996 and has to count as 3 steps.
    const double c = round_half_even((hi - lo) / step);
    // Written as a negated comparison so that NaN is refused along with negative counts. A zero
    // step over a real range gives infinity, which the second test refuses.
    if (!(c >= 0) || c > max_steps) return -1;
    return int(c);
}

// Perpendicular window distance from (px, py) to the line through a and b.
double distance_to_line(WindowPoint a, WindowPoint b, double px, double py) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // When both points coincide there is no direction to measure against, so the distance to that
    // single point is used and a division by zero avoided.
    if (!(length > 0)) return std::hypot(px - a.x, py - a.y);
    // The cross product is the area spanned by the line and the point, and dividing by the length
    // leaves the height: for a line from (0, 0) to (10, 0) and the point (5, 3) it is 30 / 10 = 3.
    return std::fabs(dx * (py - a.y) - dy * (px - a.x)) / length;
}

// The mode can be set just together with the background, so the graph's own colour is passed along
// to keep it.
void set_write_mode_copy(const core::GraphRecord& graph) {
    window::set_background(graph.background_color, core::WriteMode::Copy);
}

// Pip extents and start offsets of one axis in window pixels.
struct PipGeometry {
    // The d fields are the signed extent of a pip and the o fields say where it begins relative to
    // its point on the axis: it runs from point + o to point + o + d.
    int major_dx = 0, major_dy = 0;
    int major_ox = 0, major_oy = 0;
    int minor_dx = 0, minor_dy = 0;
    int minor_ox = 0, minor_oy = 0;
};

int round_int(double v) {
    const double r = round_half_even(v);
    // Clamping comes before the cast because converting a double outside the range of int is
    // undefined; infinity and NaN become 0.
    return std::isfinite(r) ? int(std::clamp(r, -clip_limit, clip_limit)) : 0;
}

// Fills in the extents; pip_offsets must run afterwards, since it derives the start offsets from
// them. ch is the cell height of the axis' number font, and the record's lengths are percentages
// of it.
void pip_extents(const GrapSettings& g, int axis, int ch, PipGeometry& pip) {
    const ScaleState& s = g.scale;
    const PipRecord& record = g.pip[axis];
    if (g.space_view) {
        const double corner[3] = {s.low_end[0], s.low_end[1], s.low_end[2]};
        double other[3] = {corner[0], corner[1], corner[2]};
        // In space view pips run parallel to another axis: those of x along y, those of y and z
        // along x. The direction is taken at the low corner of the box and used for the whole
        // axis.
        if (axis == axis_x)
            other[axis_y] = s.high_end[axis_y];
        else
            other[axis_x] = s.high_end[axis_x];
        const WindowPoint a = project(g, corner), b = project(g, other);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        // Seen end-on, the other axis gives no direction to follow, so the pips get zero extent
        // instead of a division by zero.
        if (!(length > 0) || !std::isfinite(length)) {
            pip.major_dx = pip.major_dy = pip.minor_dx = pip.minor_dy = 0;
            return;
        }
        // The factor scales the projected edge to the wanted pixel length. With ch 16, a major
        // length of 50 and an edge of (30, 40), f is 8 / 50 = 0.16 and the major extent becomes
        // (4, 6).
        const double f = (ch / 100.0 * record.major_length) / length;
        const double h = (ch / 100.0 * record.minor_length) / length;
        // Rounding half the extent and doubling it keeps major pips even, so that a centred pip
        // can be split into two equal whole halves.
        pip.major_dx = 2 * round_int(dx * f / 2);
        pip.major_dy = 2 * round_int(dy * f / 2);
        pip.minor_dx = round_int(dx * h);
        pip.minor_dy = round_int(dy * h);
        return;
    }
    const int major = 2 * round_int(ch * record.major_length / 200.0);
    const int minor = 2 * round_int(ch * record.minor_length / 200.0);
    // The caller reuses one PipGeometry for all axes, and the branches below set just some of the
    // fields; without this reset the extents of the previous axis would remain.
    pip = PipGeometry{};
    if (axis == axis_x) {
        // Window y grows downwards, so the negative extent points up from the x axis into the
        // plot, just as the positive one of the y axis points right.
        pip.major_dy = -major;
        pip.minor_dy = -minor;
    } else if (axis == axis_y) {
        pip.major_dx = major;
        pip.minor_dx = minor;
    } else {
        pip.major_dy = -major;
        pip.minor_dx = minor;
    }
}

void pip_offsets(int mode, PipGeometry& pip) {
    // The mode places the pip against its axis. For an extent of 8 it begins at -4 in mode 2
    // (centred), at 0 in mode 1 (starting on the axis) and at -8 in mode 0 (ending on it). Mode 3
    // draws no pips and is filtered out by the caller.
    switch (mode) {
    case 2:
        pip.major_ox = -(pip.major_dx / 2);
        pip.major_oy = -(pip.major_dy / 2);
        pip.minor_ox = -(pip.minor_dx / 2);
        pip.minor_oy = -(pip.minor_dy / 2);
        break;
    case 1:
        pip.major_ox = pip.major_oy = pip.minor_ox = pip.minor_oy = 0;
        break;
    case 0:
        pip.major_ox = -pip.major_dx;
        pip.major_oy = -pip.major_dy;
        pip.minor_ox = -pip.minor_dx;
        pip.minor_oy = -pip.minor_dy;
        break;
    default:
        report_misuse("wrong pip mode");
        break;
    }
}

// A pip whose point has no finite window position is left out.
void pip_line(const GrapSettings& g, const double p[3], int ox, int oy, int dx, int dy) {
    const WindowPoint w = project(g, p);
    if (!std::isfinite(w.x) || !std::isfinite(w.y)) return;
    // The offset is added after rounding, so that each pip of an axis has the same pixel length
    // and the same place against its axis point.
    const std::int32_t x = rounded(w.x) + ox;
    const std::int32_t y = rounded(w.y) + oy;
    // Recorded where the axis really is, in whole pixels of length.
    const double rx = w.x + ox, ry = w.y + oy;
    window::line({x, y}, {x + dx, y + dy}, {rx, ry}, {rx + dx, ry + dy});
}

void draw_pips(const GrapSettings& g, const double start[3], const double end[3], int count,
               int secondary, const PipGeometry& pip) {
    // A count of -1 from step_count also ends here, so an unusable step leaves the axis without
    // pips.
    if (count <= 0) return;
    double step[3], minor[3];
    for (int c = 0; c < 3; ++c) {
        // Dividing the drawn range by count, instead of adding up the scale's step, makes the last
        // pip land on the axis end apart from rounding.
        step[c] = (end[c] - start[c]) / count;
        minor[c] = secondary > 0 ? step[c] / secondary : 0;
    }
    bool minors = false;
    if (secondary > 0) {
        const double next[3] = {start[0] + minor[0], start[1] + minor[1], start[2] + minor[2]};
        const WindowPoint a = project(g, start), b = project(g, next);
        const double d2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
        // The first interval decides for the whole axis. Minor pips 4 pixels apart give 16 and are
        // drawn, those 3 pixels apart give 9 and are not; a NaN distance also leaves them out.
        minors = d2 > minor_pip_spacing;
    }
    for (int i = 0; i <= count; ++i) {
        const double p[3] = {start[0] + i * step[0], start[1] + i * step[1],
                             start[2] + i * step[2]};
        pip_line(g, p, pip.major_ox, pip.major_oy, pip.major_dx, pip.major_dy);
        // After the last major pip there is no further interval, and minor pips there would lie
        // beyond the end of the axis.
        if (!minors || i == count) continue;
        // The subdivision begins at 1 and stops before secondary because both ends are major pips:
        // a secondary count of 5 gives 4 minor pips.
        for (int j = 1; j < secondary; ++j) {
            const double q[3] = {p[0] + j * minor[0], p[1] + j * minor[1], p[2] + j * minor[2]};
            pip_line(g, q, pip.minor_ox, pip.minor_oy, pip.minor_dx, pip.minor_dy);
        }
    }
}

// An empty box stands for a number that is not drawn, or for none seen yet, and intersects nothing
// whatever its coordinates are.
struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool empty = false;
    void shift(double dx, double dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
};

bool intersects(const Rect& a, const Rect& b) {
    if (a.empty || b.empty) return false;
    // Edges that just touch count as an overlap.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Where the axes stand in the window, for moving numbers clear of them.
struct AxesInWindow {
    double x_axis_left = 0, x_axis_right = 0, x_axis_y = 0;
    double y_axis_top = 0, y_axis_bottom = 0, y_axis_x = 0;
};

AxesInWindow axes_in_window(const GrapSettings& g) {
    const AxisLine x = axis_line(axis_x);
    const AxisLine y = axis_line(axis_y);
    const WindowPoint x1 = project(g, x.start), x2 = project(g, x.end);
    const WindowPoint y1 = project(g, y.start), y2 = project(g, y.end);
    AxesInWindow w;
    w.x_axis_left = std::min(x1.x, x2.x);
    w.x_axis_right = std::max(x1.x, x2.x);
    // One end is enough because move_clear uses these positions just for the upright plane view,
    // where the x axis is level and the y axis plumb.
    w.x_axis_y = x1.y;
    w.y_axis_top = std::min(y1.y, y2.y);
    w.y_axis_bottom = std::max(y1.y, y2.y);
    w.y_axis_x = y1.x;
    return w;
}

// The shift that keeps a number clear of the axes (upright plane view only) and of the
// window edges.
WindowPoint move_clear(const Rect& rect, bool upright, const AxesInWindow& axes, int cw, int width,
                       int height) {
    // Half a cell width is the clearance above and below, a full cell width the one to the left
    // and right.
    const int h = cw / 2;
    Rect r = rect;
    WindowPoint move;
    if (upright) {
        if (r.left - cw <= axes.x_axis_right && r.right + cw >= axes.x_axis_left &&
            r.top - h <= axes.x_axis_y && axes.x_axis_y <= r.bottom + h) {
            // The number goes above the x axis. With the axis at y 200, cw 8 and a box bottom of
            // 203, dy is 196 - 203 = -7. The box is shifted as well, so the tests that follow see
            // its new place.
            const double dy = (axes.x_axis_y - h) - r.bottom;
            r.shift(0, dy);
            move.y += dy;
        }
        if (r.top - h <= axes.y_axis_bottom && r.bottom + h >= axes.y_axis_top &&
            r.left - cw <= axes.y_axis_x && axes.y_axis_x <= r.right + cw) {
            // A number too near the y axis goes to its right, with its left edge one cell width
            // from the line.
            const double dx = (axes.y_axis_x + cw) - r.left;
            r.shift(dx, 0);
            move.x += dx;
        }
    }
    // The window edges are applied last and therefore win over the clearance from the axes. In a
    // window 400 wide with cw 8, a right edge at 396 moves the number by -4; a box too wide for
    // both limits is fitted to the left one.
    if (r.left < cw)
        move.x += cw - r.left;
    else if (width - cw < r.right)
        move.x += (width - cw) - r.right;
    if (r.top < h)
        move.y += h - r.top;
    else if (height - h < r.bottom)
        move.y += (height - h) - r.bottom;
    return move;
}

// Label offsets chosen from the axis' orientation (automatic placement).
void place_numbers_automatically(LabelSettings& r, int axis, const AxisLine& line, bool upright) {
    // The offsets below are percentages of the cell width and height. r refers to the graph's own
    // label settings, so the values chosen here stay there after the call.
    r.justification = line.vertical ? 2 : 1;
    if (line.horizontal && line.vertical) {
        r.x_offset = -20;
        r.y_offset = 100;
    } else if (line.horizontal) {
        r.x_offset = 80;
        r.y_offset = 85;
    } else if (line.vertical) {
        r.x_offset = -45;
        r.y_offset = -40;
    } else {
        report_misuse("impossibe label position");
        r.x_offset = 80;
        r.y_offset = -40;
    }
    // Each later block overrides the earlier ones: the z values replace those found from the
    // orientation, and the upright view replaces them once more.
    if (axis == axis_z) {
        r.x_offset = -100;
        r.y_offset = 30;
    }
    if (upright) {
        if (axis == axis_x) {
            r.justification = 3;
            r.x_offset = 0;
            r.y_offset = 120;
        } else if (axis == axis_y) {
            r.x_offset = -100;
            r.y_offset = 20;
        } else {
            report_misuse("z-label drawing not expected");
        }
    }
}

// The numbers of one axis in the font, colour and justification already selected.
// `taken`: the boxes of the numbers drawn so far, which a number must keep clear of (none:
// no such rule).
void label_axis(core::GraphRecord& graph, int axis, const LabelSettings& r, bool upright, int n,
                std::vector<Rect>* taken) {
    GrapSettings& g = graph.grap;
    const ScaleState& s = g.scale;
    const double lo = s.low_end[axis], hi = s.high_end[axis], step = s.step[axis];
    const int cw = window::cell_width();
    const int ch = window::cell_height();
    const int ascent = window::ascent();
    const AxisLine line = axis_line(axis);
    // The conditions are negated as a whole so that NaN ends fail too. number_layout asserts the
    // same conditions, so they have to be checked before it is called.
    if (!(lo < hi && step > 0) || !std::isfinite(lo) || !std::isfinite(hi) ||
        !std::isfinite(step)) {
        report_misuse("wrong ranges on axis");
        return;
    }
    // A step too small for its range would never advance the value.
    if (step_count(lo, hi, step) < 0 || lo + step == lo || hi + step == hi) return;
    // Percentages become whole pixels: an x offset of -45 with a cell width of 8 gives -3.6,
    // rounded to -4.
    const int ox = round_int(r.x_offset / 100.0 * cw);
    const int oy = round_int(r.y_offset / 100.0 * ch);
    const NumberLayout layout = number_layout(lo, hi, step, n);
    const AxesInWindow axes = axes_in_window(g);
    const int width = graph.client_width, height = graph.client_height;

    struct Number {
        std::string text;
        std::int32_t x = 0, y = 0;
        fenwin::PointF beyond; // where the anchor really lies from its pixel, for the recording
        Rect rect;
        bool drawn = false;
    };
    auto build = [&](double v) {
        if (std::fabs(v) < zero_fraction_of_step * step) v = 0;
        Number number;
        number.text = FormatFixedTrimmed(v * layout.scale, layout.width, layout.decimals, 0, '-');
        // The power of ten is written once, on the number at the high end; half a step of
        // tolerance finds it although v has gathered rounding errors.
        if (v > hi - step / 2 && layout.k != 0) number.text += "E" + layout.suffix;
        // The number is anchored on the axis line itself, with just the axis' own coordinate
        // replaced by the value.
        double p[3] = {line.start[0], line.start[1], line.start[2]};
        p[axis] = v;
        const WindowPoint anchor = project(g, p);
        if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y)) {
            number.rect.empty = true; // no place in the window: not drawn
            return number;
        }
        number.x = rounded(anchor.x) + ox;
        number.y = rounded(anchor.y) + oy;
        // Only the fraction: an anchor held to the window limit stays where it was drawn.
        auto fraction = [](double v) {
            const double d = v - rounded(v);
            return std::fabs(d) <= 0.5 ? d : 0.0;
        };
        number.beyond = {fraction(anchor.x), fraction(anchor.y)};
        const window::TextBox box =
            window::text_box(number.x, number.y, window::text_advance(number.text),
                             graph.font.orientation, graph.justification, ch, ascent);
        number.rect = {double(box.left), double(box.top), double(box.right), double(box.bottom)};
        const WindowPoint move = move_clear(number.rect, upright, axes, cw, width, height);
        const bool moved = move.x != 0 || move.y != 0;
        // Under rule 1 a number in the way is drawn at its shifted place; otherwise it is dropped,
        // and its empty box keeps it from counting as crowding.
        if (r.moved_number_rule == 1 || !moved) {
            number.rect.shift(move.x, move.y);
            number.x += rounded(move.x);
            number.y += rounded(move.y);
            number.drawn = true;
        } else {
            number.rect.empty = true;
        }
        return number;
    };
    auto draw = [&](const Number& number) {
        if (!number.drawn) return;
        if (taken) {
            // The number drawn first keeps its place. A box is entered in the list after passing
            // this test, so a refused number blocks no later one.
            for (const Rect& other : *taken)
                if (intersects(number.rect, other)) return;
            taken->push_back(number.rect);
        }
        const window::RecordingOffset real(number.beyond);
        window::text_output(number.x, number.y, number.text);
        note_axis_text(axis, number.text, number.x, number.y);
    };

    bool crowded = false;
    Rect previous;
    previous.empty = true;
    const int grow = cw / 2;
    // The bound lies half a step past the end because repeated addition may overshoot: three
    // additions of 0.1 give 0.30000000000000004, which a comparison with 0.3 would lose.
    for (double v = lo; v < hi + step / 2; v += step) {
        const Number number = build(v);
        // This pass draws just the two end numbers while comparing every number with its
        // predecessor. The ones between wait until the whole axis is known to have room.
        if (v < lo + step / 2 || v > hi - step / 2) draw(number);
        Rect grown = previous;
        grown.left -= grow;
        grown.top -= grow;
        grown.right += grow;
        grown.bottom += grow;
        // The previous box is grown by half a cell width on each side, so numbers that nearly
        // touch are crowded too; one such pair leaves out all the numbers between the ends.
        if (intersects(number.rect, grown)) crowded = true;
        previous = number.rect;
    }
    // With a range of a single step both numbers are ends and there is nothing between them to
    // draw.
    if (!crowded && hi - lo > 1.5 * step)
        for (double v = lo + step; v < hi - step / 2; v += step) draw(build(v));
}

} // namespace

// Yields the axis in user coordinates with its orientation flags. Without a current graph the
// default line comes back; an axis outside 0 to 2 is reported and marked invalid, which callers
// test before drawing pips.
AxisLine axis_line(int axis) {
    AxisLine line;
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return line;
    const GrapSettings& g = graph->grap;
    const ScaleState& s = g.scale;
    if (axis < 0 || axis > 2) {
        report_misuse("wrong switch");
        line.valid = false;
        return line;
    }
    // All coordinates start at the crossing and then the axis' own one is spread over its range:
    // an x axis from 0 to 10 crossing at (2, 3, 0) runs from (0, 3, 0) to (10, 3, 0).
    for (int c = 0; c < 3; ++c) line.start[c] = line.end[c] = s.crossing[c];
    line.start[axis] = s.low_end[axis];
    line.end[axis] = s.high_end[axis];

    if (g.space_view) {
        const WindowPoint a = project(g, line.start), b = project(g, line.end);
        const double dx = b.x - a.x + direction_term;
        const double dy = b.y - a.y + direction_term;
        const bool diagonal = dx * dy > diagonal_term;
        // The longer window difference names the main orientation, and the other flag is added
        // when both differences have the same sign: (30, 40) is vertical and horizontal, (30, -40)
        // vertical alone.
        if (std::fabs(dy) > std::fabs(dx)) {
            line.vertical = true;
            line.horizontal = diagonal;
        } else {
            line.horizontal = true;
            line.vertical = diagonal;
        }
    } else {
        line.horizontal = axis == axis_x;
        line.vertical = axis != axis_x;
    }

    if (axis_position_of(g.axis_position_mode) != AxisPosition::Box) return line;
    if (!g.space_view) {
        if (axis == axis_x) {
            // On a plane box the axis stands on the low side of the plot and the crossing is
            // ignored.
            line.start[axis_y] = line.end[axis_y] = s.low_end[axis_y];
        } else if (axis == axis_y) {
            line.start[axis_x] = line.end[axis_x] = s.low_end[axis_x];
        } else {
            report_misuse("wrong switch");
            line.valid = false;
        }
        return line;
    }
    // The box edge nearest to a window corner chosen by the axis' orientation.
    const double corner_x = line.vertical ? 0 : graph->client_width;
    // Both flags together pick the bottom left corner, horizontal alone the bottom right and
    // vertical alone the top left.
    const double corner_y = line.horizontal ? graph->client_height : 0;
    for (int c = 0; c < 3; ++c) {
        if (c == axis) continue;
        AxisLine low = line, high = line;
        low.start[c] = low.end[c] = s.low_end[c];
        high.start[c] = high.end[c] = s.high_end[c];
        const double d_low =
            distance_to_line(project(g, low.start), project(g, low.end), corner_x, corner_y);
        const double d_high =
            distance_to_line(project(g, high.start), project(g, high.end), corner_x, corner_y);
        // The two other coordinates are settled one after the other, and the second comparison
        // builds on the side already chosen in the first. A tie takes the high side.
        line = d_low < d_high ? low : high;
    }
    return line;
}

// Chooses how the numbers of one axis are written within n places. If plain digits do not fit,
// they are multiplied by a power of ten, and the suffix carries the opposite exponent.
NumberLayout number_layout(double lo, double hi, double step, int n) {
    FENPLOT_ASSERT(lo < hi && step > 0 && std::isfinite(lo) && std::isfinite(hi) &&
                   std::isfinite(step));
    NumberLayout layout;
    // Subtracting 0.49 before rounding gives nearly the floor of the logarithm, yet a value just
    // below a power of ten counts as that power: 0.5 gives -1, 20 gives 1 and 0.999 gives 0.
    const int ks = int(round_half_even(std::log10(step) - 0.49));
    const int km = int(round_half_even(std::log10(std::max(std::fabs(lo), std::fabs(hi))) - 0.49));
    const int integer_digits = km > 0 ? km + 1 : 1;
    int point = 0;
    if (ks < 0) {
        layout.decimals = -ks;
        point = 1;
    }
    const int sign = lo < 0 || hi < 0 ? 1 : 0;
    // For 0 to 1 in steps of 0.1 this is one digit, the point and one decimal, so 3 places.
    layout.width = sign + integer_digits + point + layout.decimals;
    if (layout.width > n) {
        layout.decimals = 0;
        // The first term scales the step down to its leading digit and the second fits the largest
        // number into n places. For 0 to 100000 in steps of 20000 with n = 5, width 6 is too much;
        // k becomes min(-4, -1) = -4, and the last number reads 10E4.
        layout.k = std::min(-ks, n - km - sign - 1);
        layout.width = layout.k + km + sign + 1;
    }
    if (layout.k != 0) {
        layout.suffix = FormatFixedTrimmed(-layout.k, 5, 0, 0, '-');
        layout.scale = std::pow(10.0, layout.k);
    }
    return layout;
}

// The library's own definition: nothing to tell. Weak, so that a test program's definition
// takes its place.
[[gnu::weak]] void note_axis_text(int, std::string_view, int, int) {}

void DrawBorder() {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    // Pixels count from 0, so the last column and row still inside the window are width - 1 and
    // height - 1.
    window::rectangle(0, 0, graph->client_width - 1, graph->client_height - 1,
                      window::Fill::Outline);
}

void DrawBox() {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    const GrapSettings& g = graph->grap;
    const ScaleState& s = g.scale;
    if (!g.space_view) {
        PenMoveTo(s.low_end[axis_x], s.low_end[axis_y]);
        PenDrawTo(s.high_end[axis_x], s.low_end[axis_y]);
        PenDrawTo(s.high_end[axis_x], s.high_end[axis_y]);
        PenDrawTo(s.low_end[axis_x], s.high_end[axis_y]);
        PenDrawTo(s.low_end[axis_x], s.low_end[axis_y]);
        return;
    }
    const double sin_e = std::sin(g.elevation);
    // One corner of the box is chosen from the signs of the direction given by azimuth and
    // elevation, the elevation being measured from the z axis.
    const bool high[3] = {std::cos(g.azimuth) * sin_e >= 0, std::sin(g.azimuth) * sin_e >= 0,
                          std::cos(g.elevation) >= 0};
    auto end_of = [&](int c, bool at_high) { return at_high ? s.high_end[c] : s.low_end[c]; };
    // Starting from the three neighbours of that corner, each draws its three edges. This covers
    // nine of the twelve edges once each and leaves out the three that meet at the opposite
    // corner.
    for (int flipped = 0; flipped < 3; ++flipped) {
        bool corner[3] = {high[0], high[1], high[2]};
        corner[flipped] = !corner[flipped];
        const double p[3] = {end_of(0, corner[0]), end_of(1, corner[1]), end_of(2, corner[2])};
        for (int c = 0; c < 3; ++c) {
            double q[3] = {p[0], p[1], p[2]};
            q[c] = end_of(c, !corner[c]);
            PenMoveTo3(p[0], p[1], p[2]);
            PenDrawTo3(q[0], q[1], q[2]);
        }
    }
}

void DrawGrid() {
    core::GraphRecord* graph = core::current_graph();
    if (!graph || graph->grap.space_view) return;
    const GrapSettings& g = graph->grap;
    const ScaleState& s = g.scale;
    const window::StateSaver saved(*graph, window::Saved::Pen);
    set_write_mode_copy(*graph);
    // Lines across the plot at low end + i * step / per_step, y first, then x; the value
    // grows by repeated addition.
    auto grid = [&](const std::int16_t* per_step) {
        for (int axis : {axis_y, axis_x}) {
            const int n = per_step ? per_step[axis] : 1;
            const int count = step_count(s.low_end[axis], s.high_end[axis], s.step[axis]);
            // An unusable step or subdivision skips this axis and the other is still drawn. The
            // limit applies to all lines together: 400 steps with 100 lines each would be 40000
            // and give none.
            if (n <= 0 || count < 0 || double(count) * n > max_steps) continue;
            const int other = axis == axis_x ? axis_y : axis_x;
            const double step = s.step[axis] / n;
            double v = s.low_end[axis];
            // The integer counter sets the number of lines, so rounding errors in v can neither
            // add nor lose one.
            for (int i = 0; i <= count * n; ++i, v += step) {
                if (axis == axis_y) {
                    PenMoveTo(s.low_end[other], v);
                    PenDrawTo(s.high_end[other], v);
                } else {
                    PenMoveTo(v, s.low_end[other]);
                    PenDrawTo(v, s.high_end[other]);
                }
            }
        }
    };
    // The fine grid comes first, so that the main lines are drawn over it where the two coincide.
    if (g.grid_mode == 2) {
        window::set_pen(g.fine_grid_color, g.fine_grid_pen_style, g.fine_grid_pen_width);
        grid(g.secondary_count);
    }
    window::set_pen(g.main_grid_color, g.main_grid_pen_style, g.main_grid_pen_width);
    grid(nullptr);
}

// The axis lines (and the grid under them) and the pips, with the axes' pen and fonts; the
// graph's pen and font are put back before the titles are drawn.
namespace {

enum class Grid { Without, With };

void draw_axis_lines_and_pips(core::GraphRecord& graph, Grid grid) {
    GrapSettings& g = graph.grap;
    const ScaleState& s = g.scale;
    const window::StateSaver saved(graph, window::Saved::Font | window::Saved::Pen);
    // The grid goes under the axis lines, and the axis pen is set after it because DrawGrid
    // selects pens of its own.
    if (grid == Grid::With && g.grid_mode > 0) DrawGrid();
    window::set_pen(g.axis_color, g.axis_pen_style, g.axis_pen_width);
    set_write_mode_copy(graph);
    switch (axis_position_of(g.axis_position_mode)) {
    case AxisPosition::ThroughCrossing:
    case AxisPosition::CornerAxes:
        if (g.space_view)
            CrossWires3(s.crossing[axis_x], s.crossing[axis_y], s.crossing[axis_z]);
        else
            CrossWires(s.crossing[axis_x], s.crossing[axis_y]);
        break;
    case AxisPosition::Box:
        DrawBox();
        break;
    case AxisPosition::Other:
        report_misuse("wrong axis type");
        break;
    }
    window::set_pen_color(g.pip_color);
    PipGeometry pip;
    const int axes = g.space_view ? 3 : 2;
    std::vector<Rect> taken;
    for (int axis = 0; axis < axes; ++axis) {
        // Mode 3 has to be skipped before pip_offsets, which would report it as misuse.
        if (g.pip[axis].mode == 3) continue;
        const LabelSettings& font = g.label[axis];
        window::set_font(font.font_face, font.font_style, font.font_size, 1);
        // The pips scale with the number font of their axis, so the font has to be selected before
        // its cell is measured.
        const int ch = window::cell_height();
        const AxisLine line = axis_line(axis);
        if (!line.valid) continue;
        pip_extents(g, axis, ch, pip);
        pip_offsets(g.pip[axis].mode, pip);
        const int count = step_count(s.low_end[axis], s.high_end[axis], s.step[axis]);
        const int secondary = g.secondary_count[axis];
        draw_pips(g, line.start, line.end, count, secondary, pip);
        if (!g.space_view && axis_position_of(g.axis_position_mode) == AxisPosition::Box &&
            axis != axis_z) {
            // The top and right sides of the box carry the same pips, mirrored.
            PipGeometry mirrored = pip;
            double start[3] = {line.start[0], line.start[1], line.start[2]};
            double end[3] = {line.end[0], line.end[1], line.end[2]};
            if (axis == axis_x) {
                start[axis_y] = end[axis_y] = s.high_end[axis_y];
                // Offset and extent are both negated, so pips that point into the plot from the
                // bottom also point into it from the top, and outward pips stay outward.
                mirrored.major_oy = -pip.major_oy;
                mirrored.major_dy = -pip.major_dy;
                mirrored.minor_oy = -pip.minor_oy;
                mirrored.minor_dy = -pip.minor_dy;
            } else {
                start[axis_x] = end[axis_x] = s.high_end[axis_x];
                mirrored.major_ox = -pip.major_ox;
                mirrored.major_dx = -pip.major_dx;
                mirrored.minor_ox = -pip.minor_ox;
                mirrored.minor_dx = -pip.minor_dx;
            }
            draw_pips(g, start, end, count, secondary, mirrored);
        }
    }
}

} // namespace

void DrawAxisLines() {
    if (core::GraphRecord* graph = core::current_graph())
        draw_axis_lines_and_pips(*graph, Grid::Without);
}

void DrawAxes() {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    const GrapSettings& g = graph->grap;
    draw_axis_lines_and_pips(*graph, Grid::With);
    for (int type = 4; type <= 7; ++type) {
        const char* title = g.title[type - 4].get();
        // Types 4 to 7 take title[0] to title[3]; a title that is not set is skipped, and type 6
        // is drawn in space view alone.
        if (!title || (type == 6 && !g.space_view)) continue;
        DrawTitle(type, title);
    }
}

void LabelAxes() {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    GrapSettings& g = graph->grap;
    const window::StateSaver saved(*graph, window::Saved::Font | window::Saved::Justification |
                                               window::Saved::TextColor);
    // An azimuth of -pi/2, to within 1e-4, means the plane is not turned in the window; the rules
    // for clearing level axes hold just there.
    const bool upright = !g.space_view && std::fabs(g.azimuth + std::numbers::pi / 2) < 1e-4;
    const int axes = g.space_view ? 3 : 2;
    std::vector<Rect> taken;
    // Keeping clear, z goes first: its few numbers stand where those of x and y begin.
    const bool z_first = g.skip_overlapping_numbers && axes == 3;
    for (int k = 0; k < axes; ++k) {
        // With z first the order is 2, 0, 1.
        const int axis = z_first ? (k + 2) % 3 : k;
        LabelSettings& r = g.label[axis];
        const int w = g.number_width[axis];
        // A negative width switches off the numbers of this axis, while 0 selects the default of 5
        // places further down.
        if (w < 0) continue;
        window::set_font(r.font_face, r.font_style, r.font_size, r.orientation);
        window::set_text_color(r.color);
        const int cw = window::cell_width();
        const int n = w == 0 ? 5 : w;
        // Numbers are left out unless three of full width fit: with a cell width of 8 and 5
        // places, a window of 120 pixels or less gets none. The font must already be selected,
        // since cw is measured in it.
        if (3 * cw * n >= graph->client_width) continue;
        const AxisLine line = axis_line(axis);
        // Automatic placement rewrites the justification in r, so it has to come before the line
        // that selects it.
        if (r.automatic != 0) place_numbers_automatically(r, axis, line, upright);
        window::set_justification(core::justification_of(r.justification));
        // One list serves all axes, so the numbers of a later axis also keep clear of those drawn
        // for an earlier one.
        label_axis(*graph, axis, r, upright, n, g.skip_overlapping_numbers ? &taken : nullptr);
    }
}

} // namespace fenplot::grap
