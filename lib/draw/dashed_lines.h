#pragma once

// Patterned (dotted, dashed, dash-dot) lines whose pattern runs on along a whole polyline,
// at any pen width. The raster's own styled pens restart their pattern at every move and
// draw wide pens solid, so a curve of many short segments would come out solid: here the
// pattern is laid out along the real length of the path, and each dash is drawn (and
// recorded) as a solid piece in the pen's colour and width.

#include <fenwin/recording.h>

#include <cstdint>
#include <vector>

namespace fenplot::draw {

class DashedPath {
public:
    // Pen styles as the graph's: 2 dotted, 3 dashed, 5 dash-dot (others are not patterned).
    DashedPath(std::uint32_t color, int style, int width);
    DashedPath(const DashedPath&) = delete;
    DashedPath& operator=(const DashedPath&) = delete;
    ~DashedPath();

    static bool patterned(int style) { return style == 2 || style == 3 || style == 5; }

    // Window coordinates as the projection gave them. A move lifts the pen; the pattern goes
    // on where it was.
    void move_to(fenwin::PointF at);
    void line_to(fenwin::PointF to);
    // Starts the pattern so that its first gap is centred on a line of this length (a
    // legend's short sample shows the pattern); before the first line.
    void centre_first_gap(double length);
    // Draws the dash under way (also done by a move and at the end).
    void finish();

private:
    void visible_line(fenwin::PointF from, fenwin::PointF to);
    void add_piece_point(fenwin::PointF at);
    void end_piece();
    bool on_at(double place, double& run_end) const;

    std::uint32_t m_color;
    int m_style;
    int m_width;
    std::vector<double> m_runs; // on, off, on, off ... in pixels
    double m_period = 1;
    double m_phase = 0; // place in the pattern, [0, period)
    bool m_have_position = false;
    fenwin::PointF m_position{};
    double m_low_x, m_low_y, m_high_x, m_high_y; // the box drawn in
    std::vector<fenwin::PointF> m_piece;         // the dash under way, in real coordinates
};

} // namespace fenplot::draw
