#pragma once

// Hidden-line drawing in window pixels against a floating horizon, shared by the surfaces
// and the surfaces of revolution, and the two-colour mesh with its facing test.
//
// A horizon has one entry per pixel column (selector 1: column = window x, height = window
// y) or per pixel row (selector 2: the roles exchanged). Each entry keeps the smallest
// ("upper") and the largest ("lower") height drawn in its column. A point is of class 1 when
// it lies on or above everything drawn, else of class 2 when on or below it, else hidden (0).

#include "draw/plot_sinks.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace fenplot::draw {

struct WindowPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend constexpr bool operator==(const WindowPoint&, const WindowPoint&) = default;
};

struct HorizonEntry {
    std::int16_t upper = 32767;
    std::int16_t lower = 0;
};

// Clamps to [low, high] and rounds to the nearest integer, halves away from zero. NaN gives
// high.
std::int16_t clamp_round(double v, double low, double high);

// Facing test of a triangle of window points: true when
// (Q2.x - Q1.x)(Q3.y - Q2.y) <= (Q3.x - Q2.x)(Q2.y - Q1.y).
bool facing(WindowPoint q1, WindowPoint q2, WindowPoint q3);

// Every edge of a grid of window points (node (j, i) at index i * nx + j), in colour 1 when a
// triangle beside it passes the facing test, else in colour 2. Each cell is split by its
// diagonal from (j + 1, i) to (j, i + 1).
void draw_two_color_mesh(std::span<const WindowPoint> nodes, std::size_t nx, std::size_t ny,
                         std::uint32_t color_1, std::uint32_t color_2, PixelLines& lines);

class FloatingHorizon {
public:
    // Columns 1..entries.size() are entries[0..]; positions outside are clamped to the first
    // or last column, so a point beyond the window is judged by the edge column.
    FloatingHorizon(std::span<HorizonEntry> entries, int selector)
        : m_entries(entries), m_selector(selector) {}

    int visibility_class(WindowPoint p) const;
    std::span<HorizonEntry> entries() const { return m_entries; }
    int selector() const { return m_selector; }
    int column_of(WindowPoint p) const { return m_selector == 1 ? p.x : p.y; }
    int height_of(WindowPoint p) const { return m_selector == 1 ? p.y : p.x; }

private:
    std::span<HorizonEntry> m_entries;
    int m_selector;
};

// The drawing half: colours per class, the mirror about the window x of the user origin,
// and where the lines go. Points are positions (0-based) in a caller's buffer P.
class HorizonPainter {
public:
    HorizonPainter(FloatingHorizon& horizon, PixelLines& lines, std::uint32_t color_1,
                   std::uint32_t color_2)
        : m_horizon(horizon), m_lines(lines), m_color_1(color_1), m_color_2(color_2) {}

    // Every segment is drawn a second time with x replaced by 2 origin_x - x.
    void set_mirror(double origin_x) {
        m_mirror = true;
        m_origin_x = origin_x;
    }
    // The points are in a frame reflected about window x = axis: each segment is drawn only
    // reflected back, with x replaced by 2 axis - x.
    void set_reflection(int axis) {
        m_reflected = true;
        m_axis = axis;
    }

    // Draws the visible part of P[a]-P[b]: a segment that changes class is split at the
    // first sixteenth of the way (from the far end) that has the class of the near end.
    void SegmentDraw(std::span<WindowPoint> P, std::size_t a, std::size_t b);
    // Raises and lowers the horizon along P[a]-P[b].
    void HorizonMerge(std::span<const WindowPoint> P, std::size_t a, std::size_t b);
    // Pixel line from P[a] to P[b] in the current colour.
    void PlainLine(std::span<const WindowPoint> P, std::size_t a, std::size_t b);

private:
    void draw_in_class(std::span<const WindowPoint> P, std::size_t a, std::size_t b, int c);

    FloatingHorizon& m_horizon;
    PixelLines& m_lines;
    std::uint32_t m_color_1;
    std::uint32_t m_color_2;
    bool m_mirror = false;
    double m_origin_x = 0;
    bool m_reflected = false;
    int m_axis = 0;
};

} // namespace fenplot::draw
