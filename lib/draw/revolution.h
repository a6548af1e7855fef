#pragma once

// Surfaces of revolution: a profile r = f(z), given as positions z[1..N] and radii r[1..N],
// turned about the vertical z axis in K equal sectors.

#include "core/grap_settings.h"
#include "draw/floating_horizon.h"
#include "draw/plot_pen.h"
#include "draw/plot_sinks.h"

#include <cstdint>
#include <span>

namespace fenplot::draw {

struct Profile {
    std::span<const double> z;
    std::span<const double> r; // as many as z
};

// One ring of K + 1 points (r sin a, r cos a, z) per profile point, a stepping by 2 pi / K.
void draw_rings(const Profile& profile, int sectors, PlotPen& pen);

// Node (j, a) of the mesh over rings and meridians at nodes[a * N + j]: the projection of
// (r cos alpha, r sin alpha, z) for alpha = 2 pi - a 2 pi / K, a = 0..K, each coordinate
// clamped to -30000..30000.
void project_revolution_nodes(const grap::GrapSettings& view, const Profile& profile, int sectors,
                              std::span<WindowPoint> nodes);

// Half turns against a floating horizon per window row (one entry per row 1..H), every
// visible segment drawn a second time mirrored about the projected axis where that mirror
// is the true other half (the axes x and y have the same pixel scale); otherwise the two
// half turns either side of the axis are traced one after the other. One-sided: the
// horizon keeps only the left-hand extent of what was drawn, so nothing is of class 2.
// `points` has N + (K + 1) / 2 entries. Negative radii count as their absolute value.
enum class HorizonSides { two, one };
void draw_hidden_revolution(const grap::GrapSettings& view, const Profile& profile, int sectors,
                            HorizonSides sides, std::span<HorizonEntry> horizon,
                            std::span<WindowPoint> points, std::uint32_t color_1,
                            std::uint32_t color_2, PixelLines& lines);

} // namespace fenplot::draw
