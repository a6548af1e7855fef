#pragma once

// Filled contour bands and the level lines between them.
//
// Levels l0 < l1 < ... < l(n-1) make the bands [l(k), l(k+1)) for k = 0..n-2, the last one
// closed at its top; band -1 lies below l0 and band n-1 above l(n-1). A node equal to a
// level counts as above it, as in the line drawer. Each cell's boundary is walked round,
// with the crossings of every level on its edges (linear between the nodes); the chords
// between crossings of one level follow the line drawer's saddle rule (crossings visited
// left, bottom, top, right): a saddle cell's chords are left-bottom and top-right, cutting
// off the bottom-left and top-right corners. (The drawer also draws bottom-top, which has
// the same band on both sides and crosses the bottom-top chords of other levels in the same
// cell, so it is no band edge and is left out here.) Every chord is the edge of two band
// polygons and every shared cell edge holds the same crossing points in both cells, so the
// bands of neighbouring cells meet without gaps or overlaps, and the level lines lie on the
// band edges. Cells with a node that is not finite belong to no band. Each band's region is
// handed over whole, as the closed rings that bound it across all cells.

#include "draw/grid_data.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fenplot::draw {

struct Vertex {
    double x;
    double y;
};

class BandSink {
public:
    virtual ~BandSink() = default;
    // The region of band `band` and every band drawn above it, in user coordinates: closed
    // rings one after another, ring_sizes[k] points each (at least three, the first not
    // repeated at the end). Outer rings run anticlockwise and holes clockwise, with the
    // region on their left, so the region is the points they wind round; rings meet at most
    // in single points, so the even-odd rule gives the same region. Bands come from the
    // lowest up: each painted over the ones before leaves every band where it belongs, and
    // two bands meet along one edge only, the higher one's (anti-aliased edges of two
    // shapes side by side would let the background show through between them).
    virtual void band_rings(int band, std::span<const Vertex> points,
                            std::span<const std::uint32_t> ring_sizes) = 0;
};

class LevelLineSink {
public:
    virtual ~LevelLineSink() = default;
    // A polyline of level `level` (an index into the levels), at least two vertices.
    virtual void level_line(int level, std::span<const Vertex> points) = 0;
};

// Which bands are drawn: below l0 (band -1) and above l(n-1) (band n-1) only when asked.
struct BandRange {
    bool below = false;
    bool above = false;
};

// The band of a value (-1..n-1), or -2 for a value that is not finite.
int band_of(double value, std::span<const double> levels);

// Where a level crosses the edge from a node of value a to one of value b, as a fraction
// of the way from a; the drawer's formula, so that both give the same point.
double edge_crossing(double a, double b, double level);

// The region of every band drawn and the bands above it, from the lowest band up, each
// traced as the rings of its boundary: the level lines of the band's lower level and of the
// highest band's upper one, and the grid's edge (or the edge of cells that are not finite),
// so that no cell edge inside the region is left in it.
// `levels` are strictly increasing, at least two; the grid has at least two values along
// each axis.
void trace_bands(const GridData& grid, std::span<const double> levels, BandRange range,
                 BandSink& sink);

// The level lines (the chords above), joined across cells into polylines that end at the
// grid's edge or at a cell that is not finite, or close on themselves.
void trace_level_lines(const GridData& grid, std::span<const double> levels, LevelLineSink& sink);

} // namespace fenplot::draw
