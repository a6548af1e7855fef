/*
 * Turns gridded data into filled bands, labelled level lines, heat maps and shaded surfaces, and
 * adds the colour bar and legend that go with them. Grid positions pass through the graph's
 * projection to window pixels; the band and line tracers hand their shapes to two sinks here, one
 * filling them as they arrive, the other collecting them until the labels have places. The current
 * graph's record is the shared state, so the scales, margins and fonts in it must be settled
 * before a drawing starts, and without a current graph nothing is drawn. Level lines, heat map,
 * bar and legend take their limits from the same axes box. Fonts, text colour and pens are changed
 * under a state saver held for the length of the function.
 */
#include "draw/color_plots.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "draw/dashed_lines.h"
#include "grap/number_format.h"
#include "grap/projection.h"
#include "grap/scales.h"
#include "grap/user_drawing.h"
#include "window/color_fill.h"
#include "window/primitives.h"
#include "window/state_saver.h"
#include "window/style.h"
#include "window/text.h"

#include <fenwin/bitmap.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace fenplot::draw {

namespace {

// Window pixels of a real position; NaN has no place and goes to the limit.
int round_int(double v) {
    // The test comes first because clamp lets NaN through and lround has no defined result for it.
    // After the clamp the value fits an int: 1e12 becomes 30000, and -2.5 becomes -3, as halves
    // round away from zero.
    if (std::isnan(v)) return 30000;
    return int(std::lround(std::clamp(v, -30000.0, 30000.0)));
}

// Each band's region filled as one shape in the band's colour: its rings rounded to pixels
// for the raster, in their real form for the recording (vector output and anti-aliased
// pictures then have no seams between cells or rows). The non-zero rule keeps a pixel
// filled where rounding folds two sides of the band over each other.
class BandPainter final : public BandSink {
public:
    BandPainter(const window::ColorMap& map, std::span<const double> levels,
                window::SolidFill& fill)
        : m_map(map), m_levels(levels), m_fill(fill) {}

    // The rings lie one after another in `points`, and `ring_sizes` says how many points belong to
    // each. Both scratch lists keep that order, so the same sizes divide the pixel form and the
    // real form.
    void band_rings(int band, std::span<const Vertex> points,
                    std::span<const std::uint32_t> ring_sizes) override {
        // Clearing keeps the storage, so that a long run of bands does not allocate again for each
        // call.
        m_points.clear();
        m_reals.clear();
        m_points.reserve(points.size());
        m_reals.reserve(points.size());
        for (const Vertex& v : points) {
            const double x = grap::ProjectX2(v.x, v.y), y = grap::ProjectY2(v.x, v.y);
            m_reals.push_back({x, y});
            m_points.push_back({grap::to_window_coordinate(x), grap::to_window_coordinate(y)});
        }
        m_fill.set_color(band_color(m_map, m_levels, band));
        m_fill.fill_rings(m_points, m_reals, ring_sizes, fenwin::FillRule::NonZero);
    }

private:
    // Map, levels and fill are borrowed, not copied, and must outlive the painter. draw_bands
    // declares the fill before the painter for this reason.
    const window::ColorMap& m_map;
    std::span<const double> m_levels;
    window::SolidFill& m_fill; // outside, as its destructor puts the pen back
    std::vector<fenwin::Point> m_points;
    std::vector<fenwin::PointF> m_reals;
};

// Keeps the level lines as real window positions until tracing has ended. They cannot be drawn as
// they arrive: they are cut around the label boxes, and the boxes are known only after labels have
// been placed on the whole set.
class LineCollector final : public LevelLineSink {
public:
    void level_line(int level, std::span<const Vertex> points) override {
        WindowLine line{level, {}};
        line.points.reserve(points.size());
        for (const Vertex& v : points)
            line.points.push_back({grap::ProjectX2(v.x, v.y), grap::ProjectY2(v.x, v.y)});
        lines.push_back(std::move(line));
    }
    std::vector<WindowLine> lines;
};

// The parts of segment a-b outside the boxes (grown by a pixel and a half), drawn.
void line_around(Vertex a, Vertex b, const std::vector<PixelBox>& boxes) {
    // Pieces still to draw, as parameter intervals with 0 at a and 1 at b; each box cuts its own
    // interval out of them. For a = (0, 0), b = (100, 0) and a box from x 40 to 60 around y 0, the
    // grown box runs from 38.5 to 61.5, leaving 0 to 0.385 and 0.615 to 1.
    std::vector<std::pair<double, double>> keep = {{0.0, 1.0}};
    for (const PixelBox& box : boxes) {
        const double l = box.left - 1.5, r = box.right + 1.5, t = box.top - 1.5,
                     bt = box.bottom + 1.5;
        // Liang-Barsky: the parameter interval of the segment inside the box.
        double t0 = 0, t1 = 1;
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x - l, r - a.x, a.y - t, bt - a.y};
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k) {
            // The segment runs parallel to this side, so there is no crossing to divide for: it is
            // either beyond the side along its whole length or the side sets no limit. A segment
            // of zero length takes this way for all four sides.
            if (p[k] == 0) {
                if (q[k] < 0) inside = false;
                continue;
            }
            const double s = q[k] / p[k];
            if (p[k] < 0)
                t0 = std::max(t0, s);
            else
                t1 = std::min(t1, s);
            if (t0 > t1) inside = false;
        }
        if (!inside) continue;
        std::vector<std::pair<double, double>> next;
        for (auto [u, v] : keep) {
            // A piece that misses the cut, or just touches it, stays whole. Of the others, one
            // reaching past both ends of the cut is split in two, and one lying within the cut
            // passes neither test below and disappears.
            if (v <= t0 || u >= t1) {
                next.push_back({u, v});
                continue;
            }
            if (u < t0) next.push_back({u, t0});
            if (v > t1) next.push_back({t1, v});
        }
        keep.swap(next);
    }
    for (auto [u, v] : keep)
        grap::clipped_line(a.x + u * (b.x - a.x), a.y + u * (b.y - a.y), a.x + v * (b.x - a.x),
                           a.y + v * (b.y - a.y));
}

// The settings that the text helpers below change without restoring them. A function that uses
// them holds a saver with this set, and adds the pen when it sets one too.
constexpr window::Saved text_state =
    window::Saved::Font | window::Saved::Justification | window::Saved::TextColor;

// The font of the y axis numbers, upright, in their colour.
void number_font(const core::GraphRecord& graph) {
    const grap::LabelSettings& r = graph.grap.label[1];
    window::set_font(r.font_face, r.font_style, r.font_size, 1);
    window::set_text_color(r.color);
}

// Writes text centred on (x, y).
void centred_text(double x, double y, const std::string& text) {
    // The justification centres the text across; down the window it is done by hand. Half a cell
    // above y is the top of the cell, and the ascent leads from there to the baseline: with y 100,
    // cell height 16 and ascent 13 the baseline is 105.
    window::set_justification(core::Justification::Centre);
    const int baseline = round_int(y - window::cell_height() / 2.0 + window::ascent());
    window::text_output(round_int(x), baseline, text);
}

// The smallest rising gap between neighbours, which decides how many decimals the numbers need to
// stay distinct: 1, 2, 2.5 gives 0.5. Equal or falling neighbours are passed over. With fewer than
// two levels, or none rising, the result is 0, which format_number reads as a call for no
// decimals.
double level_step(std::span<const double> levels) {
    double step = 0;
    for (std::size_t k = 1; k < levels.size(); ++k)
        if (levels[k] - levels[k - 1] > 0)
            step =
                step == 0 ? levels[k] - levels[k - 1] : std::min(step, levels[k] - levels[k - 1]);
    return step;
}

} // namespace

// The margins are taken off separately across and down, and only where at least two pixels remain,
// so too large a margin pair is ignored rather than turning the box inside out. In a window 100
// wide, margins of 40 and 40 leave 40 to 59, while 50 and 50 leave the full 0 to 99.
PixelBox plot_box(const core::GraphRecord& graph) {
    const grap::GrapSettings& g = graph.grap;
    PixelBox box{0, 0, graph.client_width - 1, graph.client_height - 1};
    if (box.right - g.margin_left - g.margin_right >= 1) {
        box.left += g.margin_left;
        box.right -= g.margin_right;
    }
    if (box.bottom - g.margin_top - g.margin_bottom >= 1) {
        box.top += g.margin_top;
        box.bottom -= g.margin_bottom;
    }
    return box;
}

// Works from the projected ends of the axes and falls back to the plot area when an end has no
// finite position or the rounded box has no width or height. With a plot area of some extent,
// callers therefore get a box with right > left and bottom > top.
PixelBox axes_box(const core::GraphRecord& graph) {
    const PixelBox area = plot_box(graph);
    const grap::GrapSettings& g = graph.grap;
    if (g.space_view) {
        // The window box round the projected corners of the axes' box.
        const grap::ScaleState& s = g.scale;
        double l = 1e9, r = -1e9, t = 1e9, b = -1e9;
        // The three bits of the corner number pick the low or high end of x, y and z. Corner 5,
        // binary 101, is high x, low y and high z.
        for (int corner = 0; corner < 8; ++corner) {
            const double x = corner & 1 ? s.high_end[0] : s.low_end[0];
            const double y = corner & 2 ? s.high_end[1] : s.low_end[1];
            const double z = corner & 4 ? s.high_end[2] : s.low_end[2];
            const double wx = grap::ProjectX(g, x, y, z), wy = grap::ProjectY(g, x, y, z);
            if (!std::isfinite(wx) || !std::isfinite(wy)) return area;
            l = std::min(l, wx), r = std::max(r, wx), t = std::min(t, wy), b = std::max(b, wy);
        }
        const PixelBox box{round_int(l), round_int(t), round_int(r), round_int(b)};
        return box.right > box.left && box.bottom > box.top ? box : area;
    }
    // In the plane the axes' ends may lie inside the plot area (equal scales).
    const grap::ScaleState& s = g.scale;
    const double x1 = grap::ProjectX2(s.low_end[0], s.low_end[1]);
    const double x2 = grap::ProjectX2(s.high_end[0], s.high_end[1]);
    const double y1 = grap::ProjectY2(s.low_end[0], s.low_end[1]);
    const double y2 = grap::ProjectY2(s.high_end[0], s.high_end[1]);
    // One sum tests the four positions together, since a NaN or an infinity in any of them leaves
    // the sum non-finite. The minima and maxima that follow are needed because window y may fall
    // as user y rises, and a scale may run backwards.
    if (!std::isfinite(x1 + x2 + y1 + y2)) return area;
    PixelBox box{round_int(std::min(x1, x2)), round_int(std::min(y1, y2)),
                 round_int(std::max(x1, x2)), round_int(std::max(y1, y2))};
    return box.right > box.left && box.bottom > box.top ? box : area;
}

// Multiples of a round step that enclose the range, so the first may lie below `low` and the last
// above `high`. If the step comes out as 0.5 for 0.3 to 2.2, k runs from 0 to 5 and the levels
// from 0 to 2.5. The result is either empty, for a range or count that cannot be used, or holds at
// least two levels.
std::vector<double> nice_levels(double low, double high, int count) {
    std::vector<double> levels;
    if (!(low < high) || !std::isfinite(low) || !std::isfinite(high) || count < 1) return levels;
    const double step =
        grap::NiceStep(std::max(count, 1), low, high, grap::StepRounding::OneTwoFive);
    if (!(step > 0) || !std::isfinite(step)) return levels;
    // The small allowance stops a rounding error in the division from adding a level outside the
    // range. 0.3 / 0.1 comes out just below 3, and a bare floor would start at 0.2 instead of 0.3.
    const double first = std::floor(low / step + 1e-9), last = std::ceil(high / step - 1e-9);
    // Written as a negated comparison so that NaN also leaves here. It bounds the loop to at most
    // 10000 levels.
    if (!(last - first < 10000)) return levels;
    for (double k = first; k <= last; ++k) {
        double v = k * step;
        if (std::fabs(v) < step * 1e-9) v = 0;
        levels.push_back(v);
    }
    // On a range very narrow against the step, the two allowances can leave a single multiple. The
    // ends then serve as the levels.
    if (levels.size() < 2) levels = {low, high};
    return levels;
}

// The decimals follow from the step, not from the value, so that numbers along one scale agree in
// precision. A step of zero or less, or a non-finite one, asks for no decimals.
std::string format_number(double value, double step) {
    int decimals = 0;
    if (step > 0 && std::isfinite(step)) {
        // Enough places for the step's first significant digit, and for a 2.5-like step.
        decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
        // A step of 0.25 starts with one decimal; scaled to 2.5 it is not whole, so a second is
        // added. 0.2 scales to 2 and keeps one decimal, and 20 needs none.
        const double scaled = step * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) > 1e-6) ++decimals;
    }
    // A value that is zero but for rounding must be set to zero before its size is tested. With
    // step 0.1, a leftover of 1e-17 would otherwise count as a tiny number and leave the fixed
    // form used by its neighbours.
    if (std::fabs(value) < step * 1e-9) value = 0;
    const double magnitude = std::fabs(value);
    // Very large and very small values, and steps needing more than 8 decimals, would be too long
    // or lose their digits in fixed form. Blanks at the front are cut off because callers measure
    // the text and centre it by its width.
    if (magnitude >= 1e7 || (magnitude > 0 && magnitude < 1e-5) || decimals > 8)
        return grap::FormatBest(value, 10, '-')
            .erase(0, grap::FormatBest(value, 10, '-').find_first_not_of(' '));
    std::string text = grap::FormatFixedTrimmed(value, 30, decimals, 0, '-');
    return text.empty() ? "?" : text;
}

// With n levels, band k lies between levels k and k + 1 for k from 0 to n - 2. Band -1, below the
// first level, takes the low end of the map, and bands from n - 1 on take the high end. These two
// tests also keep the index k + 1 inside the list.
fenwin::Color band_color(const window::ColorMap& map, std::span<const double> levels, int band) {
    const int n = int(levels.size());
    if (band < 0) return map.at(0);
    if (band >= n - 1) return map.at(1);
    const double lo = levels[std::size_t(band)], hi = levels[std::size_t(band) + 1];
    // The middle is taken in the map's own scale. Between 1 and 100 a logarithmic map is asked for
    // 10, where the plain mean would be 50.5 and sit close to the upper level's colour.
    const double mid = map.scale() == window::RangeScale::Logarithmic && lo > 0
                           ? std::sqrt(lo * hi)
                           : lo + (hi - lo) / 2;
    return map.color(mid);
}

// The tracer drives the drawing: what it passes to the painter goes to the fill at once, so bands
// are painted in the order of tracing and none is kept for a second pass.
void draw_bands(const GridData& grid, std::span<const double> levels, BandRange range,
                const window::ColorMap& map) {
    if (!core::current_graph()) return;
    window::SolidFill fill;
    BandPainter painter(map, levels, fill);
    trace_bands(grid, levels, range, painter);
}

// A greedy search: a label is kept if its box lies inside the area and meets no box placed before,
// so earlier lines have the first choice of room. `widths` is indexed by level, and a line whose
// level has no width gets no label. A spacing of zero, below zero or NaN places none.
std::vector<PlacedLabel> place_labels(std::span<const WindowLine> lines,
                                      std::span<const int> widths, int height, double spacing,
                                      const PixelBox& area) {
    std::vector<PlacedLabel> placed;
    if (!(spacing > 0)) return placed;
    const PixelBox inner{area.left + 2, area.top + 2, area.right - 2, area.bottom - 2};
    for (const WindowLine& line : lines) {
        const auto& p = line.points;
        if (p.size() < 2 || line.level < 0 || std::size_t(line.level) >= widths.size()) continue;
        const int width = widths[std::size_t(line.level)];
        // Wide labels push the spacing up, so that at least half of a line stays free between
        // them: with width 40 and spacing 50 the gap is 80.
        const double gap = std::max(spacing, 2.0 * width);
        // Candidates every few pixels along the line, from half a spacing in; a placed label
        // moves the next one a spacing on. `wait` is how far from the current segment's
        // start the next candidate may come.
        // A line shorter than a spacing gets its label half-way.
        double length = 0;
        for (std::size_t k = 1; k < p.size(); ++k)
            length += std::hypot(p[k].x - p[k - 1].x, p[k].y - p[k - 1].y);
        // A line with a break has no finite total length, so it starts from half a gap. For whole
        // lines with gap 300, a length of 100 gives 50, the middle, and a length of 1000 gives
        // 150.
        const double first = std::isfinite(length) ? std::min(gap, length) / 2 : gap / 2;
        double wait = first;
        for (std::size_t k = 1; k < p.size(); ++k) {
            const Vertex a = p[k - 1], b = p[k];
            const double seg = std::hypot(b.x - a.x, b.y - a.y);
            if (!std::isfinite(seg)) {
                wait = first; // the line is broken here: start afresh after it
                continue;
            }
            // Only the part of the segment inside the plot area holds labels (Liang-Barsky).
            double t0 = 0, t1 = 1;
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double pk[4] = {-dx, dx, -dy, dy};
            const double qk[4] = {a.x - inner.left, inner.right - a.x, a.y - inner.top,
                                  inner.bottom - a.y};
            for (int e = 0; e < 4 && t0 <= t1; ++e) {
                if (pk[e] == 0) {
                    // The segment runs parallel to this side and beyond it. As t0 is at least 0,
                    // setting t1 to -1 empties the interval, which ends the loop and skips the
                    // segment.
                    if (qk[e] < 0) t1 = -1;
                } else if (pk[e] < 0) {
                    t0 = std::max(t0, qk[e] / pk[e]);
                } else {
                    t1 = std::min(t1, qk[e] / pk[e]);
                }
            }
            if (t0 <= t1) {
                // The inside part runs from q0 to q1, `inside` long, from `before` on.
                // Clamped into the box: far-away ends leave rounding errors in the cut.
                auto in_box = [&](double t) {
                    return Vertex{
                        std::clamp(a.x + t * dx, double(inner.left), double(inner.right)),
                        std::clamp(a.y + t * dy, double(inner.top), double(inner.bottom))};
                };
                const Vertex q0 = in_box(t0), q1 = in_box(t1);
                const double before = t0 * seg, inside = std::hypot(q1.x - q0.x, q1.y - q0.y);
                // v is the distance along the inside part, and a refused position is retried 4
                // pixels further on. `wait` counts from the segment's start, so the cut-off length
                // `before` is taken away first; a wait already used up begins at the edge of the
                // area.
                for (double v = std::max(0.0, wait - before); v <= inside; v += 4) {
                    const double f = inside > 0 ? v / inside : 0;
                    const double x = q0.x + f * (q1.x - q0.x), y = q0.y + f * (q1.y - q0.y);
                    PlacedLabel label;
                    label.level = line.level;
                    label.x = x;
                    label.y = y;
                    label.box = {
                        int(std::floor(x - width / 2.0)) - 1, int(std::floor(y - height / 2.0)),
                        int(std::ceil(x + width / 2.0)) + 1, int(std::ceil(y + height / 2.0))};
                    bool free = label.box.inside(inner);
                    for (const PlacedLabel& other : placed)
                        if (free && label.box.overlaps(other.box)) free = false;
                    if (!free) continue;
                    placed.push_back(label);
                    // Both the carried distance and the loop variable move on by one gap; the 4 is
                    // taken off because the loop adds it again. With gap 60 and a label at v = 30,
                    // the next try in this segment is at 90.
                    wait = before + v + gap;
                    v += gap - 4;
                }
            }
            // What remains of the wait passes to the next segment: 90 on a segment 80 long leaves
            // 10. When the candidates on this segment were refused, the wait runs out and the
            // search goes on directly at the next one's start.
            wait = std::max(0.0, wait - seg);
        }
    }
    return placed;
}

// The order matters: trace, measure and place the labels, draw the lines around their boxes, then
// write the texts into the gaps. The boxes are returned in window pixels; the list is empty when
// labels are off or none found room.
std::vector<PixelBox> draw_level_lines(const GridData& grid, std::span<const double> levels,
                                       double label_density) {
    std::vector<PixelBox> boxes;
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return boxes;
    LineCollector collector;
    trace_level_lines(grid, levels, collector);
    std::vector<PlacedLabel> labels;
    std::vector<std::string> texts;
    // Held outside the block below because the number font set there must still be in force when
    // the texts are written at the end. Another font there would not match the measured boxes.
    const window::StateSaver saved_text(*graph, text_state);
    // The density divides a base spacing of 300 pixels: 1 keeps 300 and 2 gives 150. Zero, a
    // negative or a non-finite density turns labels off, and the lines are then drawn whole.
    if (label_density > 0 && std::isfinite(label_density)) {
        number_font(*graph);
        const double step = level_step(levels);
        std::vector<int> widths;
        for (double level : levels) {
            texts.push_back(format_number(level, step));
            // The 4 leaves two clear pixels on either side of the text when the line is cut around
            // it. One entry is made per level, as labels look up both width and text by level
            // number.
            widths.push_back(window::text_advance(texts.back()) + 4);
        }
        labels = place_labels(collector.lines, widths, window::cell_height(), 300.0 / label_density,
                              axes_box(*graph));
        for (const PlacedLabel& label : labels) boxes.push_back(label.box);
    }
    for (const WindowLine& line : collector.lines)
        for (std::size_t k = 1; k < line.points.size(); ++k)
            line_around(line.points[k - 1], line.points[k], boxes);
    // The numbers take the pen's colour in place of the axis number colour that came with the
    // font.
    if (!labels.empty()) window::set_text_color(graph->pen.color);
    for (const PlacedLabel& label : labels)
        centred_text(label.x, label.y, texts[std::size_t(label.level)]);
    return boxes;
}

namespace {

// Cell edges around nodes: half-way between neighbours, the ends as far out again.
std::vector<double> cell_edges(std::span<const double> nodes) {
    // n nodes give n + 1 edges, so cell k lies between edges k and k + 1: nodes 0, 1, 3 give -0.5,
    // 0.5, 2, 4. At least one node is required, and a single node gets a cell one unit wide.
    std::vector<double> edges(nodes.size() + 1);
    const std::size_t n = nodes.size();
    if (n == 1) return {nodes[0] - 0.5, nodes[0] + 0.5};
    for (std::size_t k = 1; k < n; ++k) edges[k] = nodes[k - 1] + (nodes[k] - nodes[k - 1]) / 2;
    edges[0] = nodes[0] - (nodes[1] - nodes[0]) / 2;
    edges[n] = nodes[n - 1] + (nodes[n - 1] - nodes[n - 2]) / 2;
    return edges;
}

// For each pixel column (row) of first..last, the interval of the window positions that
// holds its centre: index k with pos[k] <= centre < pos[k + 1] (positions may run either
// way), or -1; and the fraction within it.
void pixel_intervals(const std::vector<double>& pos, int first, int last, std::vector<int>& index,
                     std::vector<double>& fraction) {
    index.assign(std::size_t(last - first + 1), -1);
    fraction.assign(index.size(), 0);
    // The binary search needs the positions in order, so a falling row, as window y usually is, is
    // searched with the opposite comparison. For positions 100, 60, 20, pixel 70 has its centre at
    // 70.5, which lies in interval 0 at fraction 29.5 / 40 = 0.7375.
    const bool rising = pos.back() >= pos.front();
    for (int p = first; p <= last; ++p) {
        const double c = p + 0.5;
        std::size_t k;
        if (rising)
            k = std::size_t(std::upper_bound(pos.begin(), pos.end(), c) - pos.begin());
        else
            k = std::size_t(std::upper_bound(pos.begin(), pos.end(), c, std::greater<>()) -
                            pos.begin());
        // The centre lies before the first position or past the last one. The index stays -1,
        // which the heat map paints as background.
        if (k == 0 || k >= pos.size()) continue;
        const double a = pos[k - 1], b = pos[k];
        index[std::size_t(p - first)] = int(k - 1);
        fraction[std::size_t(p - first)] = b != a ? (c - a) / (b - a) : 0;
    }
}

} // namespace

// There are two ways to draw: rectangles for few, large cells, and a pixel image otherwise. In the
// smooth form the nodes themselves bound the intervals and the picture ends at the outer nodes;
// otherwise cells surround the nodes and reach half a cell further.
void draw_heat_map(const GridData& grid, const window::ColorMap& map, bool smooth) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    const std::size_t nx = grid.nx(), ny = grid.ny();
    const std::vector<double> xe =
        smooth ? std::vector<double>(grid.x.begin(), grid.x.end()) : cell_edges(grid.x);
    const std::vector<double> ye =
        smooth ? std::vector<double>(grid.y.begin(), grid.y.end()) : cell_edges(grid.y);
    // Columns are projected along the grid's first row and rows along its first column. This
    // relies on the plane projection, where window x does not change with user y nor window y with
    // user x.
    const double y0 = grid.y[0], x0 = grid.x[0];
    std::vector<double> wx(xe.size()), wy(ye.size());
    // Window positions far outside the window only need their side: kept within the limit.
    auto limited = [](double v) { return std::isnan(v) ? v : std::clamp(v, -30000.0, 30000.0); };
    // Infinite positions become the limit here, but NaN is passed on, so that the checks below
    // give up the whole drawing. The interval search could not order a list with NaN in it.
    for (std::size_t k = 0; k < xe.size(); ++k) wx[k] = limited(grap::ProjectX2(xe[k], y0));
    for (std::size_t k = 0; k < ye.size(); ++k) wy[k] = limited(grap::ProjectY2(x0, ye[k]));
    for (double v : wx)
        if (!std::isfinite(v)) return;
    for (double v : wy)
        if (!std::isfinite(v)) return;
    const PixelBox area = axes_box(*graph);
    // Few cells, each some pixels wide, are rectangles (paths in vector files); many small
    // ones, and the smooth image, are pixels.
    const double cells = double(nx) * double(ny);
    // Rectangles are chosen when a cell has at least four pixels on average. A 100 by 100 grid
    // needs 40000 pixels: an area of 400 by 300 gets rectangles, one of 150 by 150 gets the image.
    const double pixels = double(area.right - area.left + 1) * (area.bottom - area.top + 1);
    if (!smooth && cells <= 40000 && cells * 4 <= pixels) {
        window::SolidFill fill;
        for (std::size_t i = 0; i < ny; ++i) {
            // Row i lies between edges i and i + 1. Neighbouring rows round the same shared edge,
            // so no gap opens between them.
            const int top = round_int(wy[i + 1]), bottom = round_int(wy[i]);
            // Runs of one colour along the row are one rectangle.
            std::size_t start = 0;
            fenwin::Color run = map.color(grid.value(0, i));
            for (std::size_t j = 1; j <= nx; ++j) {
                // Past the last column the colour is set equal to the run, but the test below also
                // asks for j < nx, so the final run is still filled. Colours A, A, B give one
                // rectangle over edges 0 to 2 and one over 2 to 3.
                const fenwin::Color c = j < nx ? map.color(grid.value(j, i)) : run;
                if (j < nx && c == run) continue;
                const int left = round_int(wx[start]), right = round_int(wx[j]);
                const fenwin::Point box[4] = {
                    {left, top}, {right, top}, {right, bottom}, {left, bottom}};
                fill.set_color(run);
                fill.fill(box);
                start = j;
                run = c;
            }
        }
        return;
    }
    const double lo_x = std::min(wx.front(), wx.back()), hi_x = std::max(wx.front(), wx.back());
    const double lo_y = std::min(wy.front(), wy.back()), hi_y = std::max(wy.front(), wy.back());
    // The image covers only the overlap of data and axes box. Data from 10.7 to 50.7 takes in
    // pixels 10 to 50; pixel 10 has its centre at 10.5, outside the data, and so becomes
    // background.
    const int left = std::max(area.left, int(std::floor(lo_x)));
    const int right = std::min(area.right, int(std::ceil(hi_x)) - 1);
    const int top = std::max(area.top, int(std::floor(lo_y)));
    const int bottom = std::min(area.bottom, int(std::ceil(hi_y)) - 1);
    if (left > right || top > bottom) return;
    auto image = fenwin::Bitmap::create(right - left + 1, bottom - top + 1);
    if (!image) return;
    std::vector<int> cx, cy;
    std::vector<double> fx, fy;
    pixel_intervals(wx, left, right, cx, fx);
    pixel_intervals(wy, top, bottom, cy, fy);
    const fenwin::Color background = graph->background_color & fenwin::color_mask;
    for (int py = top; py <= bottom; ++py) {
        std::uint32_t* row = image->row(py - top);
        const int i = cy[std::size_t(py - top)];
        const double t = fy[std::size_t(py - top)];
        for (int px = left; px <= right; ++px) {
            const int j = cx[std::size_t(px - left)];
            fenwin::Color c = background;
            if (i >= 0 && j >= 0) {
                if (smooth) {
                    const double s = fx[std::size_t(px - left)];
                    // Bilinear mix of the four surrounding nodes. With 0 and 4 on row i, 8 and 12
                    // on row i + 1, s = 0.25 and t = 0.5, the rows give 1 and 9 and the result is
                    // 5. Index + 1 stays in range because an interval needs a node at both ends. A
                    // NaN node makes the mix NaN even where its weight is zero.
                    const std::size_t jj = std::size_t(j), ii = std::size_t(i);
                    const double v00 = grid.value(jj, ii), v10 = grid.value(jj + 1, ii);
                    const double v01 = grid.value(jj, ii + 1), v11 = grid.value(jj + 1, ii + 1);
                    const double v =
                        (1 - t) * ((1 - s) * v00 + s * v10) + t * ((1 - s) * v01 + s * v11);
                    c = map.color(v);
                } else {
                    c = map.color(grid.value(std::size_t(j), std::size_t(i)));
                }
            }
            row[px - left] = c;
        }
    }
    window::put_pixels(left, top, *image);
}

namespace {

// Pixel sizes derived from the font in force when the layout is made. Both the room calculation
// and the drawing build it after setting the number font, which keeps the reserved width and the
// drawn bar in step.
struct BarLayout {
    int gap = 0, width = 0, tick = 0;
    std::vector<double> ticks;
    std::vector<std::string> texts;
    int text_width = 0;
};

// Where the bar's numbers go: the levels when there are few, else nice numbers of the range.
BarLayout bar_layout(const window::ColorMap& map, std::span<const double> levels) {
    BarLayout layout;
    // The cell width is held at 4 or more so that a tiny font still leaves usable sizes. A cell
    // width of 8 gives a gap of 12, a bar of 16 and ticks of 4.
    const int cw = std::max<int>(window::cell_width(), 4);
    layout.gap = cw + cw / 2;
    layout.width = std::max(10, cw * 2);
    layout.tick = std::max(3, cw / 2);
    const double lo = levels.empty() ? map.low() : levels.front();
    const double hi = levels.empty() ? map.high() : levels.back();
    if (!levels.empty() && levels.size() <= 12) {
        layout.ticks.assign(levels.begin(), levels.end());
    } else if (map.scale() == window::RangeScale::Logarithmic && lo > 0 && hi > lo) {
        // Powers of ten (levels below 0 have none: the ends are written then).
        const double first = std::ceil(std::log10(lo) - 1e-9);
        // For 0.5 to 200 the exponents run from 0 to 2 and the ticks are 1, 10 and 100. The range
        // 2 to 50 holds only 10, so its two ends are written instead. The allowance keeps an end
        // that is itself a power of ten.
        const double last = std::floor(std::log10(hi) + 1e-9);
        for (double p = first; p <= last && layout.ticks.size() < 700; ++p)
            layout.ticks.push_back(std::pow(10.0, p));
        if (layout.ticks.size() < 2) layout.ticks = {lo, hi};
    } else {
        // nice_levels reaches beyond the range on purpose, so ticks outside it are dropped here,
        // with a little tolerance for one lying on an end.
        for (double v : nice_levels(lo, hi, 6))
            if (v >= lo - (hi - lo) * 1e-9 && v <= hi + (hi - lo) * 1e-9) layout.ticks.push_back(v);
    }
    // On a logarithmic scale the low end stands in for the step, giving the smallest number its
    // decimals: 0.01 asks for two. If the ticks have no rising gap, the width of the range is used
    // below instead.
    const double step =
        map.scale() == window::RangeScale::Logarithmic && lo > 0 ? lo : level_step(layout.ticks);
    for (double v : layout.ticks) {
        layout.texts.push_back(format_number(v, step > 0 ? step : std::fabs(hi - lo)));
        layout.text_width = std::max(layout.text_width, window::text_advance(layout.texts.back()));
    }
    return layout;
}

// The z title of a plane graph, which the colour bar carries (null: none).
const char* bar_title(const core::GraphRecord& graph) {
    // The pointer is borrowed from the graph's record and is good only while that title stays in
    // place. An empty title counts as none.
    const char* title = graph.grap.title[2].get();
    return !graph.grap.space_view && title && *title ? title : nullptr;
}

// The title's font: that of the z title, turned to run upwards.
void bar_title_font(const core::GraphRecord& graph) {
    const grap::LabelSettings& r = graph.grap.label[5];
    window::set_font(r.font_face, r.font_style, r.font_size, 2);
    window::set_text_color(r.color);
}

// Room for the bar's title right of its numbers: a gap and the title's height.
int bar_title_room(core::GraphRecord& graph) {
    if (!bar_title(graph)) return 0;
    // The title is measured in its own font under a separate saver, so that the caller's number
    // font is back afterwards. color_bar_room relies on this, since it measures the cell width in
    // the same sum, whose order of evaluation is not fixed.
    const window::StateSaver saved(graph, text_state);
    bar_title_font(graph);
    return std::max<int>(window::cell_width(), 4) / 2 + window::cell_height();
}

} // namespace

int color_bar_room(const window::ColorMap& map, std::span<const double> levels) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return 0;
    const window::StateSaver saved(*graph, text_state);
    number_font(*graph);
    const BarLayout layout = bar_layout(map, levels);
    // With a cell width of 8, texts 40 wide and no title, this is 12 + 16 + 4 + 3 + 40 + 8 = 83
    // pixels.
    return layout.gap + layout.width + layout.tick + 3 + layout.text_width +
           std::max<int>(window::cell_width(), 4) + bar_title_room(*graph);
}

void draw_color_bar(const window::ColorMap& map, std::span<const double> levels) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    const window::StateSaver saved(*graph, text_state | window::Saved::Pen);
    number_font(*graph);
    const BarLayout layout = bar_layout(map, levels);
    const PixelBox area = axes_box(*graph);
    // In space the axes' numbers stand out beyond the box's corners.
    const int numbers = graph->grap.space_view ? 3 * std::max<int>(window::cell_width(), 4) : 0;
    // The bar stands a gap right of the axes, but is moved left where its numbers would leave the
    // window. With a bar of 16, ticks of 4, texts of 40 and a window 400 wide, `left` is at most
    // 399 - 63 = 336.
    const int left = std::min(area.right + layout.gap + numbers,
                              graph->client_width - 1 -
                                  (layout.width + layout.tick + 3 + layout.text_width)),
              right = left + layout.width;
    const int top = area.top, bottom = area.bottom + 1;
    if (bottom - top < 4) return;
    const double lo = levels.empty() ? map.low() : levels.front();
    const double hi = levels.empty() ? map.high() : levels.back();
    const bool log = map.scale() == window::RangeScale::Logarithmic && lo > 0;
    // Maps lo to the bottom and hi to the top, holding values outside the range at the ends. With
    // lo 1, hi 100, bottom 301 and top 101, the value 10 lands at 201 on a logarithmic bar.
    auto y_of = [&](double v) {
        const double t = log ? (std::log(v) - std::log(lo)) / (std::log(hi) - std::log(lo))
                             : (v - lo) / (hi - lo);
        return bottom - std::clamp(t, 0.0, 1.0) * (bottom - top);
    };
    {
        // The block ends the fill before the frame's pen is set. Its destructor puts the earlier
        // pen back and would otherwise undo the axis pen.
        window::SolidFill fill;
        if (!levels.empty()) {
            for (std::size_t k = 0; k + 1 < levels.size(); ++k) {
                const int y1 = round_int(y_of(levels[k + 1])), y2 = round_int(y_of(levels[k]));
                const fenwin::Point box[4] = {{left, y1}, {right, y1}, {right, y2}, {left, y2}};
                fill.set_color(band_color(map, levels, int(k)));
                fill.fill(box);
            }
        } else {
            // Without levels the bar is a stack of slices about two pixels high, each in the
            // colour of its middle; a height of 200 gives 100 slices. A slice's top is computed by
            // the same formula as the next one's bottom, so rounding leaves no gaps.
            const int slices = std::clamp((bottom - top) / 2, 1, 256);
            for (int k = 0; k < slices; ++k) {
                const int y1 = bottom - int(std::lround(double(k + 1) * (bottom - top) / slices));
                const int y2 = bottom - int(std::lround(double(k) * (bottom - top) / slices));
                const fenwin::Point box[4] = {{left, y1}, {right, y1}, {right, y2}, {left, y2}};
                fill.set_color(map.at((k + 0.5) / slices));
                fill.fill(box);
            }
        }
    }
    window::set_pen(graph->grap.axis_color, 1, 1);
    const fenwin::Point frame[5] = {
        {left, top}, {right, top}, {right, bottom - 1}, {left, bottom - 1}, {left, top}};
    window::poly(frame, window::Fill::Outline);
    window::set_justification(core::Justification::Start);
    const int ascent = window::ascent(), ch = window::cell_height();
    for (std::size_t k = 0; k < layout.ticks.size(); ++k) {
        // `bottom` is one past the last row, and the lowest value falls exactly on it. The limit
        // moves that tick onto the frame's lower line.
        const int y = std::min(round_int(y_of(layout.ticks[k])), bottom - 1);
        window::line(right, y, right + layout.tick, y);
        window::text_output(right + layout.tick + 3, y - ch / 2 + ascent, layout.texts[k]);
    }
    if (const char* title = bar_title(*graph)) {
        // Upwards, centred on the bar, a gap right of the widest number.
        const int gap = std::max<int>(window::cell_width(), 4) / 2;
        bar_title_font(*graph);
        window::set_justification(core::Justification::Centre);
        // The text runs upwards, so its baseline is a vertical line with the ascent reaching left
        // from it. Adding the ascent puts the title's left side a gap beyond the widest number.
        // The title font must be set before the ascent is read, and after the numbers are written.
        const int x = right + layout.tick + 3 + layout.text_width + gap + window::ascent();
        window::text_output(x, (top + bottom) / 2, title);
    }
}

// Reads the drawing back pixel by pixel, so it sees only what has been drawn before the call.
// Unreadable pixels are not counted, nor is anything drawn in the background colour.
long covered_pixels(const PixelBox& box) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return 0;
    const fenwin::Color background = graph->background_color & fenwin::color_mask;
    long count = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            const fenwin::Color c = window::target_pixel(x, y);
            if (c != fenwin::invalid_color && (c & fenwin::color_mask) != background) ++count;
        }
    return count;
}

PixelBox draw_legend(std::span<const LegendEntry> entries, int corner) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph || entries.empty()) return {};
    const window::StateSaver saved(*graph, text_state | window::Saved::Pen);
    // Copied before set_font is called, so the settings passed in do not depend on a record that
    // the call may change.
    const core::FontSetting font = graph->font;
    window::set_font(font.face, font.style, font.size, 1);
    const int ch = window::cell_height(), cw = std::max<int>(window::cell_width(), 4);
    const int sample = 3 * cw, pad = cw / 2 + 2;
    int text_width = 0;
    for (const LegendEntry& e : entries)
        text_width = std::max(text_width, window::text_advance(e.text));
    // With a cell width of 8, pad is 6 and sample 24, so texts 50 wide give 6 + 24 + 8 + 50 + 6 =
    // 94. Three entries with a cell height of 16 give a height of 60.
    const int width = pad + sample + cw + text_width + pad;
    const int height = pad + int(entries.size()) * ch + pad;
    const PixelBox area = axes_box(*graph);
    const int inset = cw / 2 + 2;
    auto box_at = [&](int c) {
        // Corners count from the upper right against the clock: 1 upper right, 2 upper left, 3
        // lower left, 4 lower right.
        const bool right = c == 1 || c == 4, lower = c == 3 || c == 4;
        const int l = right ? area.right - inset - width : area.left + inset;
        const int t = lower ? area.bottom - inset - height : area.top + inset;
        return PixelBox{l, t, l + width, t + height};
    };
    // Any other number picks the corner with the fewest drawn pixels, so the legend must come
    // after the data it should avoid. Only a smaller count replaces the best one: on a tie the
    // lower number wins, and an empty plot gives corner 1.
    if (corner < 1 || corner > 4) {
        long best = -1;
        for (int c = 1; c <= 4; ++c) {
            const long covered = covered_pixels(box_at(c));
            if (best < 0 || covered < best) {
                best = covered;
                corner = c;
            }
        }
    }
    const PixelBox box = box_at(corner);
    {
        window::SolidFill fill;
        const fenwin::Point face[4] = {{box.left, box.top},
                                       {box.right, box.top},
                                       {box.right, box.bottom},
                                       {box.left, box.bottom}};
        fill.set_color(graph->background_color & fenwin::color_mask);
        fill.fill(face);
    }
    window::set_pen(graph->grap.axis_color, 1, 1);
    const fenwin::Point frame[5] = {{box.left, box.top},
                                    {box.right - 1, box.top},
                                    {box.right - 1, box.bottom - 1},
                                    {box.left, box.bottom - 1},
                                    {box.left, box.top}};
    window::poly(frame, window::Fill::Outline);
    window::set_justification(core::Justification::Start);
    window::set_text_color(graph->text_color);
    const int ascent = window::ascent();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const LegendEntry& e = entries[k];
        const int y = box.top + pad + int(k) * ch + ch / 2;
        const int x0 = box.left + pad, x1 = x0 + sample;
        // Entries with style 4 or a style outside 1 to 5 get no line sample, which leaves room for
        // entries that show just a symbol.
        if (e.line_style >= 1 && e.line_style <= 5 && e.line_style != 4) {
            const int width = std::clamp(e.line_width, 1, 20);
            window::set_pen(e.color, e.line_style, width);
            if (DashedPath::patterned(e.line_style)) {
                DashedPath path(e.color, e.line_style, width);
                // Set before the path starts, with the sample's full length, because the sample is
                // only three cells long and the pattern has to be recognisable within it.
                path.centre_first_gap(x1 + 1 - x0);
                path.move_to({double(x0), double(y)});
                path.line_to({double(x1 + 1), double(y)});
            } else {
                window::line(x0, y, x1, y);
            }
        }
        if (e.symbol >= 1 && e.symbol <= 9) {
            window::set_pen(e.color, 1, 1);
            // PlotSymbol takes user coordinates, so the middle of the sample is converted back
            // from window pixels. The pen was set to style 1 and width 1 just before, so the
            // symbol does not inherit the pattern or thickness of the line sample.
            const double ux = grap::window_to_user_x(graph->grap, (x0 + x1) / 2.0, y);
            const double uy = grap::window_to_user_y(graph->grap, (x0 + x1) / 2.0, y);
            grap::PlotSymbol(ux, uy, e.symbol);
        }
        window::text_output(x1 + cw, y - ch / 2 + ascent, e.text);
    }
    return box;
}

// Distance towards the viewer, measured from the axes' crossing after scaling the user units:
// larger is nearer. It serves for comparisons, so its unit does not matter.
double ViewDepth::depth(double x, double y, double z) const {
    return dx * (x - cx) * sx + dy * (y - cy) * sy + dz * (z - cz) * sz;
}

ViewDepth view_depth() {
    ViewDepth v;
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return v;
    const grap::ScaleState& s = graph->grap.scale;
    // Screen right is (c1, c2, 0) and up (c3, c4, c5); towards the viewer is right x up.
    v.dx = s.c2 * s.c5;
    // With right (1, 0, 0) and up (0, 0, 1) the direction comes out as (0, -1, 0): the viewer
    // stands on the side of negative y.
    v.dy = -s.c1 * s.c5;
    v.dz = s.c1 * s.c4 - s.c2 * s.c3;
    v.sx = s.sx;
    v.sy = s.sy;
    v.sz = s.sz;
    v.cx = s.crossing[0];
    v.cy = s.crossing[1];
    v.cz = s.crossing[2];
    return v;
}

namespace {

// Scales the three channels alike, which darkens a colour without shifting its hue: at 0.35 a
// channel of 200 becomes 70. Results are held within 0 to 255.
fenwin::Color shade(fenwin::Color c, double f) {
    auto channel = [&](std::uint8_t v) {
        return std::uint8_t(std::clamp(std::lround(v * f), 0L, 255L));
    };
    return fenwin::rgb(channel(fenwin::red(c)), channel(fenwin::green(c)),
                       channel(fenwin::blue(c)));
}

} // namespace

void draw_shaded_surface(const GridData& grid, const SurfaceShading& shading) {
    core::GraphRecord* graph = core::current_graph();
    if (!graph) return;
    // Declared before the fill, so it is destroyed after it, and the graph's own pen has the last
    // word whatever the fill and the mesh lines set.
    const window::StateSaver saved_pen(*graph, window::Saved::Pen);
    const ViewDepth view = view_depth();
    const std::size_t nx = grid.nx(), ny = grid.ny();
    // Light: given, or from the viewer's upper left.
    double light[3] = {shading.light_direction[0], shading.light_direction[1],
                       shading.light_direction[2]};
    double norm = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
    // A zero, NaN or infinite direction selects the default light. It starts from the direction
    // towards the viewer and leans up by 0.6 and left by 0.4; a viewer direction of (0, -1, 0)
    // gives (-0.4, -1, 0.6) before it is scaled to length 1.
    if (!(norm > 0) || !std::isfinite(norm)) {
        const grap::ScaleState& s = graph->grap.scale;
        const double right[3] = {s.c1, s.c2, 0}, up[3] = {s.c3, s.c4, s.c5};
        for (int k = 0; k < 3; ++k)
            light[k] = (k == 0   ? view.dx
                        : k == 1 ? view.dy
                                 : view.dz) +
                       0.6 * up[k] - 0.4 * right[k];
        norm = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
    }
    for (double& l : light) l /= norm;
    // Painter's order for a height field in a parallel view: rows and columns from the far
    // end to the near one, so a facet is drawn after every facet it can hide.
    const bool x_far_low = view.dx * view.sx >= 0, y_far_low = view.dy * view.sy >= 0;
    window::SolidFill fill;
    std::vector<fenwin::Point> outline;
    // The bound is written as ii + 1 < ny because ny - 1 would wrap round for an empty grid. Fewer
    // than two nodes in a direction draw nothing.
    for (std::size_t ii = 0; ii + 1 < ny; ++ii) {
        const std::size_t i = y_far_low ? ii : ny - 2 - ii;
        for (std::size_t jj = 0; jj + 1 < nx; ++jj) {
            const std::size_t j = x_far_low ? jj : nx - 2 - jj;
            const double xs[4] = {grid.x[j], grid.x[j + 1], grid.x[j + 1], grid.x[j]};
            const double ys[4] = {grid.y[i], grid.y[i], grid.y[i + 1], grid.y[i + 1]};
            const double zs[4] = {grid.value(j, i), grid.value(j + 1, i), grid.value(j + 1, i + 1),
                                  grid.value(j, i + 1)};
            // One corner without a finite value leaves the whole cell out, as a hole in the
            // surface.
            if (!std::isfinite(zs[0] + zs[1] + zs[2] + zs[3])) continue;
            // The two triangles of the mesh's diagonal, the farther first.
            const int tri[2][3] = {{3, 0, 1}, {1, 2, 3}};
            // Corners 0 to 3 go round the cell and the diagonal joins 1 and 3. Both triangles have
            // three corners, so the sums of depths compare like the means, and the smaller sum is
            // drawn first.
            int order[2] = {0, 1};
            double depth[2];
            for (int t = 0; t < 2; ++t) {
                double d = 0;
                for (int k : tri[t]) d += view.depth(xs[k], ys[k], zs[k]);
                depth[t] = d;
            }
            if (depth[1] < depth[0]) std::swap(order[0], order[1]);
            for (int t : order) {
                const int* v = tri[t];
                fenwin::Color color = shading.base;
                // A facet gets one flat colour, from the mean height of its three corners; without
                // a map the base colour stands.
                const double mean = (zs[v[0]] + zs[v[1]] + zs[v[2]]) / 3;
                if (shading.map) color = shading.map->color(mean);
                if (shading.light) {
                    // The edges are scaled from user units to the lengths of the view before the
                    // normal is formed. The light is given in that scaled space too, and unscaled
                    // edges would tilt the normals whenever the axes have different scales.
                    const double ax = (xs[v[1]] - xs[v[0]]) * view.sx,
                                 ay = (ys[v[1]] - ys[v[0]]) * view.sy,
                                 az = (zs[v[1]] - zs[v[0]]) * view.sz;
                    const double bx = (xs[v[2]] - xs[v[0]]) * view.sx,
                                 by = (ys[v[2]] - ys[v[0]]) * view.sy,
                                 bz = (zs[v[2]] - zs[v[0]]) * view.sz;
                    const double n[3] = {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
                    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                    // The absolute value lights both sides of a facet alike, so the winding of the
                    // triangle has no effect. A facet without area has no normal and counts as
                    // fully lit.
                    const double lambert =
                        len > 0
                            ? std::fabs(n[0] * light[0] + n[1] * light[1] + n[2] * light[2]) / len
                            : 1;
                    // Facets edge-on to the light keep 0.35 of their colour and those facing it
                    // keep all of it; a cosine of 0.5 gives 0.675.
                    color = shade(color, 0.35 + 0.65 * lambert);
                }
                fenwin::Point p[3];
                for (int k = 0; k < 3; ++k)
                    p[k] = {
                        grap::to_window_coordinate(grap::ProjectX(xs[v[k]], ys[v[k]], zs[v[k]])),
                        grap::to_window_coordinate(grap::ProjectY(xs[v[k]], ys[v[k]], zs[v[k]]))};
                fill.set_color(color);
                fill.fill(p);
            }
            if (shading.mesh) {
                // The cell's four edges; later, nearer facets cover the hidden parts.
                outline.clear();
                // The fifth point is corner 0 again, through k % 4, which closes the outline.
                for (int k = 0; k <= 4; ++k)
                    outline.push_back({grap::to_window_coordinate(
                                           grap::ProjectX(xs[k % 4], ys[k % 4], zs[k % 4])),
                                       grap::to_window_coordinate(
                                           grap::ProjectY(xs[k % 4], ys[k % 4], zs[k % 4]))});
                fill.set_color(shading.mesh_color);
                window::set_pen(shading.mesh_color, 1, 1);
                window::poly(outline, window::Fill::Outline);
                // The solid mesh pen is meant for this outline alone, so it is replaced before the
                // next facets are filled.
                window::set_pen(shading.mesh_color, 4, 1);
            }
        }
    }
}

} // namespace fenplot::draw
