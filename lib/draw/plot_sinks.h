#pragma once

// Where the contour, surface and revolution drawers send what they draw. The drawers work on
// data alone; these two small interfaces put their output on a graph (through the pen in user
// coordinates, or as pixel lines) or, in tests, into a list.

#include <cstdint>

namespace fenplot::draw {

// Pen moves and draws in user coordinates, in three dimensions.
class UserPen {
public:
    virtual ~UserPen() = default;
    virtual void move_to(double x, double y, double z) = 0;
    virtual void draw_to(double x, double y, double z) = 0;
};

// Lines between window pixels, both end points included, in the colour last set.
class PixelLines {
public:
    virtual ~PixelLines() = default;
    virtual void set_color(std::uint32_t color) = 0;
    virtual void line(int x1, int y1, int x2, int y2) = 0;
};

} // namespace fenplot::draw
