#pragma once

// Where the surface and revolution drawers send their window-pixel lines. The drawers work
// on data alone; this small interface puts their lines on a graph or, in tests, into a list.
// (Moves and draws in user coordinates go to the plots' pen, draw/plot_pen.h.)

#include <cstdint>

namespace fenplot::draw {

// Lines between window pixels, both end points included, in the colour last set.
class PixelLines {
public:
    virtual ~PixelLines() = default;
    virtual void set_color(std::uint32_t color) = 0;
    virtual void line(int x1, int y1, int x2, int y2) = 0;
};

} // namespace fenplot::draw
