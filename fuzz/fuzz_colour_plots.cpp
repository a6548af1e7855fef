// The colour plots of fenplot_plot.h on random grids: any values (NaN and infinities among
// them), repeated and decreasing axes, odd levels, maps of random stops and ranges, every
// flag, any view; then a legend of labelled curves.

#include "fuzz_input.h"

#include <fenplot_plot.h>

#include <vector>

// Input is decoded in sequence: plot choice, grid, levels, map, flags and view, then whatever the
// chosen plot needs. A take added or moved shifts the meaning of the bytes after it, and so of
// stored inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    VZGRAPH g = fuzzing::fresh_graph();
    fenplot_clear(g);
    const std::uint8_t which = in.take<std::uint8_t>() % 5;
    // Each side is 0 to 19, so empty grids and single rows or columns occur too.
    const std::size_t nx = in.take<std::uint8_t>() % 20, ny = in.take<std::uint8_t>() % 20;
    std::vector<double> x(nx), y(ny), z(nx * ny);
    for (double& v : x) v = in.real();
    for (double& v : y) v = in.real();
    for (double& v : z) v = in.real();
    // The axes are read from the input either way; this bit only decides whether the plots get
    // them or null.
    const bool given_axes = in.take<std::uint8_t>() & 1;
    // The count, 0 to 11, is passed on even when the levels themselves are replaced by null.
    const std::size_t level_count = in.take<std::uint8_t>() % 12;
    std::vector<double> levels(level_count);
    for (double& v : levels) v = in.real();
    const bool given_levels = in.take<std::uint8_t>() & 1;
    // A map of up to 5 stops at random positions (often refused), else a named one.
    fenplot_colormap* map = nullptr;
    if (in.take<std::uint8_t>() & 1) {
        const std::size_t n = in.take<std::uint8_t>() % 6;
        std::vector<uint32_t> colors(n);
        std::vector<double> positions(n);
        for (uint32_t& c : colors) c = in.take<uint32_t>();
        for (double& p : positions) p = in.real();
        // The result is not checked: whatever a refused map yields goes on to the calls below.
        map = fenplot_colormap_from_stops(
            colors.data(), in.take<std::uint8_t>() & 1 ? positions.data() : nullptr, n);
    } else {
        map = fenplot_colormap_named(in.take<std::uint8_t>() & 1 ? "viridis" : "coolwarm");
    }
    if (in.take<std::uint8_t>() & 1)
        fenplot_colormap_set_range(map, in.real(), in.real(), in.take<std::uint8_t>() & 1);
    fenplot_colormap_set_bad(map, in.take<uint32_t>());
    (void)fenplot_colormap_color(map, in.real());
    // The byte is not masked, so the plots that take flags see values from 0 to 255.
    const int flags = in.take<std::uint8_t>();
    if (in.take<std::uint8_t>() & 1) fenplot_set_view(g, in.real(), in.real());
    const double* xs = given_axes ? x.data() : nullptr;
    const double* ys = given_axes ? y.data() : nullptr;
    const double* ls = given_levels ? levels.data() : nullptr;
    switch (which) {
    case 0:
        fenplot_plot_filled_contour(g, xs, ys, z.data(), nx, ny, ls, level_count, map, flags,
                                    nullptr);
        break;
    case 1:
        fenplot_plot_contour_labels(g, xs, ys, z.data(), nx, ny, ls, level_count, in.real(),
                                    nullptr);
        break;
    case 2:
        fenplot_plot_heat_map(g, xs, ys, z.data(), nx, ny, map, flags, nullptr);
        break;
    case 3: {
        const double light[3] = {in.real(), in.real(), in.real()};
        fenplot_plot_shaded_surface(g, xs, ys, z.data(), nx, ny, map,
                                    in.take<std::uint8_t>() & 1 ? light : nullptr, flags, nullptr);
        break;
    }
    // Reached when which is 4. The label string must outlive the calls below, since the style
    // holds only a pointer to its characters.
    default: {
        fenplot_style style{};
        const std::string label = in.text(300);
        style.label = label.c_str();
        style.symbol = in.take<std::uint8_t>() % 10;
        // The first row of z serves as the ordinates. With nx = 5 and ny = 0, z is empty and the
        // smaller size, 0, keeps the count within it.
        fenplot_plot_curve(g, xs, z.data(), std::min(nx, z.size()), &style);
        fenplot_plot_points(g, xs, z.data(), std::min(nx, z.size()), &style);
        fenplot_legend(g, in.take<std::uint8_t>() % 6);
        break;
    }
    }
    // Freed once here for all cases, after the last plot that may use it.
    fenplot_colormap_free(map);
    return 0;
}
