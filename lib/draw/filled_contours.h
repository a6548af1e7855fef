#pragma once

// Filled contour bands and the level lines between them, as exact polygons per grid cell.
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
// band edges. Cells with a node that is not finite belong to no band.

#include "draw/grid_data.h"

#include <cstddef>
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
    // A piece of band `band` in user coordinates (at least three vertices, not closed).
    virtual void band_polygon(int band, std::span<const Vertex> points) = 0;
    // Whether two pieces may be joined across their common side from p to q; a sink that
    // rounds points may refuse sides too short to keep the joined polygon simple.
    virtual bool joins(Vertex, Vertex) const { return true; }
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

// The band pieces of every cell, row by row, where pieces of one band meet across a row's
// cell edges joined into one polygon (a row's run of one band is one polygon). `levels` are
// strictly increasing, at least two; the grid has at least two values along each axis.
void trace_bands(const GridData& grid, std::span<const double> levels, BandRange range,
                 BandSink& sink);

// The level lines (the chords above), joined across cells into polylines that end at the
// grid's edge or at a cell that is not finite, or close on themselves.
void trace_level_lines(const GridData& grid, std::span<const double> levels, LevelLineSink& sink);

} // namespace fenplot::draw
