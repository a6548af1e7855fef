// The plots of caller arrays (fenplot_plot.h) on random data: any values (NaN and infinities
// among them), any sizes the data holds and absurd ones beyond it, any strides within the
// data (grids too, with row and element strides of either sign), random style records and
// expression texts.

#include "fuzz_input.h"

#include <fenplot_plot.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// A size: mostly within `room`, sometimes beyond any address space (which the library must
// refuse unread; a size between the two would be the caller's fault, not the library's).
std::size_t size_from(fuzzing::Input& in, std::size_t room) {
    const std::uint8_t kind = in.take<std::uint8_t>();
    if (kind == 255) return std::numeric_limits<std::size_t>::max() - in.take<std::uint8_t>();
    if (kind == 254)
        return std::size_t(std::numeric_limits<std::ptrdiff_t>::max()) / 8 + 1 +
               in.take<std::uint8_t>();
    return room ? in.take<std::uint16_t>() % (room + 1) : 0;
}

fenplot_style style_from(fuzzing::Input& in) {
    fenplot_style style{};
    style.color = in.take<std::uint32_t>();
    style.second_color = in.take<std::uint32_t>();
    style.line_width = in.take<std::uint8_t>() & 1 ? in.real() : in.take<std::uint8_t>() % 5;
    style.line = in.take<std::int8_t>() % 7;
    style.symbol = in.take<std::int8_t>() % 12;
    if (in.take<std::uint8_t>() == 0xA5) style.reserved[in.take<std::uint8_t>() % 8] = 1;
    return style;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in(data, size);
    VZGRAPH g = fuzzing::fresh_graph();
    fenplot_clear(g);
    const std::uint8_t which = in.take<std::uint8_t>() % 10;
    const fenplot_style style = style_from(in);
    const fenplot_style* given = in.take<std::uint8_t>() & 1 ? &style : nullptr;
    if (in.take<std::uint8_t>() & 1) fenplot_set_title(g, in.text(300).c_str());
    if (in.take<std::uint8_t>() & 1) fenplot_set_view(g, in.real(), in.real());
    // The data: up to 2048 values, then the sizes read from it.
    std::vector<double> values(in.take<std::uint16_t>() % 2049);
    for (double& v : values) v = in.real();
    const double* at = values.empty() ? nullptr : values.data();
    const std::size_t room = values.size();
    switch (which) {
    case 0:
    case 1: {
        // Two arrays of n values each at strides -2..2, inside the data.
        const std::ptrdiff_t sx = in.take<std::int8_t>() % 3, sy = in.take<std::int8_t>() % 3;
        const std::size_t reach =
            std::size_t(std::max<std::ptrdiff_t>({std::abs(sx), std::abs(sy), 1}));
        std::size_t n = size_from(in, room / reach);
        const bool absurd = n > room;
        auto start = [&](std::ptrdiff_t stride) {
            return !at || absurd || stride >= 0 || n == 0 ? at
                                                          : at + std::size_t(-stride) * (n - 1);
        };
        if (which == 0)
            fenplot_plot_curve_strided(g, start(sx), sx, start(sy), sy, n, given);
        else
            fenplot_plot_points_strided(g, start(sx), sx, start(sy), sy, n, given);
        break;
    }
    case 2:
    case 3: {
        // x, y and the grid from the data: nx + ny + nx * ny values at most.
        std::size_t nx = size_from(in, 48), ny = size_from(in, 48);
        const bool fits = nx <= 48 && ny <= 48 && nx + ny + nx * ny <= room;
        const double* x = fits && in.take<std::uint8_t>() & 1 ? at : nullptr;
        const double* y = fits ? at + nx : nullptr;
        const double* z = fits ? at + nx + ny : at;
        if (!fits && nx <= 48 && ny <= 48) nx = ny = 0; // sizes the data cannot hold
        if (which == 2)
            fenplot_plot_contour(g, x, y, z, nx, ny, in.take<std::int32_t>() % 200, in.real(),
                                 in.real(), given);
        else
            fenplot_plot_surface(g, x, y, z, nx, ny, given);
        break;
    }
    case 4:
        fenplot_plot_histogram(g, at, size_from(in, room), in.take<std::uint16_t>(), given);
        break;
    case 5: {
        const std::size_t n_edges = size_from(in, room / 2);
        const std::size_t n = n_edges <= room ? std::min(room - n_edges, size_from(in, room)) : 0;
        fenplot_plot_histogram_edges(g, n_edges <= room ? at + (room - n) : at, n, at, n_edges,
                                     given);
        break;
    }
    case 6: {
        const std::string text = in.text(200);
        fenplot_plot_curve_expr(g, text.c_str(), "x", in.real(), in.real(),
                                in.take<std::uint16_t>() % 5000, given);
        break;
    }
    case 9: {
        // A strided grid (and strided axes) anywhere inside the data: strides of either sign
        // and 0, the start placed so that the lowest element read is the data's first.
        const std::size_t nx = in.take<std::uint8_t>() % 17, ny = in.take<std::uint8_t>() % 17;
        const std::ptrdiff_t sx = in.take<std::int8_t>() % 4, sy = in.take<std::int8_t>() % 4;
        const std::ptrdiff_t row = in.take<std::int8_t>() % 64, step = in.take<std::int8_t>() % 4;
        auto low = [](std::ptrdiff_t stride, std::size_t n) {
            return n && stride < 0 ? stride * std::ptrdiff_t(n - 1) : std::ptrdiff_t(0);
        };
        auto high = [](std::ptrdiff_t stride, std::size_t n) {
            return n && stride > 0 ? stride * std::ptrdiff_t(n - 1) : std::ptrdiff_t(0);
        };
        const std::ptrdiff_t z_low = low(row, ny) + low(step, nx);
        const std::ptrdiff_t z_span = high(row, ny) + high(step, nx) - z_low + 1;
        const std::ptrdiff_t x_span = high(sx, nx) - low(sx, nx) + 1;
        const std::ptrdiff_t y_span = high(sy, ny) - low(sy, ny) + 1;
        if (!at || std::size_t(z_span) > room || std::size_t(std::max(x_span, y_span)) > room)
            break;
        const double* z = at - z_low;
        const double* x = in.take<std::uint8_t>() & 1 ? at - low(sx, nx) : nullptr;
        const double* y = at + (room - std::size_t(y_span)) - low(sy, ny);
        fenplot_colormap* map = fenplot_colormap_named("viridis");
        const int flags = in.take<std::uint8_t>();
        switch (in.take<std::uint8_t>() % 6) {
        case 0:
            fenplot_plot_contour_strided(g, x, sx, y, sy, z, row, step, nx, ny,
                                         in.take<std::int8_t>(), in.real(), in.real(), given);
            break;
        case 1:
            fenplot_plot_surface_strided(g, x, sx, y, sy, z, row, step, nx, ny, given);
            break;
        case 2:
            fenplot_plot_filled_contour_strided(g, x, sx, y, sy, z, row, step, nx, ny, nullptr,
                                                in.take<std::uint8_t>() % 30, map, flags, given);
            break;
        case 3:
            fenplot_plot_contour_labels_strided(g, x, sx, y, sy, z, row, step, nx, ny, nullptr,
                                                in.take<std::uint8_t>() % 30, 1, given);
            break;
        case 4:
            fenplot_plot_heat_map_strided(g, x, sx, y, sy, z, row, step, nx, ny, map, flags, given);
            break;
        default:
            fenplot_plot_shaded_surface_strided(g, x, sx, y, sy, z, row, step, nx, ny, map, nullptr,
                                                flags, given);
            break;
        }
        fenplot_colormap_free(map);
        break;
    }
    default: {
        const std::string text = in.text(200);
        const std::size_t nx = in.take<std::uint8_t>() % 64, ny = in.take<std::uint8_t>() % 64;
        if (which == 7)
            fenplot_plot_contour_expr(g, text.c_str(), "x", "y", in.real(), in.real(), in.real(),
                                      in.real(), nx, ny, in.take<std::int8_t>(), in.real(),
                                      in.real(), given);
        else
            fenplot_plot_surface_expr(g, text.c_str(), "x", "y", in.real(), in.real(), in.real(),
                                      in.real(), nx, ny, given);
        break;
    }
    }
    return 0;
}
