/* Colour that carries data: a filled contour map with level lines, labels and a colour
   bar; a heat map; a shaded surface; and a legend of two curves. */
#include <math.h>

#include <fenplot.h>
#include <fenplot_output.h>
#include <fenplot_plot.h>
#include <fenwin/fenwin.h>

enum { NX = 120, NY = 90 };
static double x[NX], y[NY], z[NX * NY];
static FwWindow window;

static VZGRAPH fresh_graph(const char* title) {
    VZGRAPH graph = VZOPENGRAPH(window, 0, 0, 480, 360, 3);
    VZSKORPSTYLE(graph, 1);
    fenplot_clear(graph);
    fenplot_set_title(graph, title);
    return graph;
}

static int save(VZGRAPH graph, const char* path) {
    int code = fenplot_save_graph(graph, path, FENPLOT_FORMAT_PNG_EXACT);
    VZCLOSEGRAPH(graph);
    return code < 0;
}

int main(void) {
    int failed = 0;
    for (int i = 0; i < NX; i++) x[i] = -3 + 6.0 * i / (NX - 1);
    for (int j = 0; j < NY; j++) y[j] = -2 + 4.0 * j / (NY - 1);
    for (int j = 0; j < NY; j++)
        for (int i = 0; i < NX; i++)
            z[j * NX + i] = exp(-(x[i] - 1) * (x[i] - 1) - y[j] * y[j]) -
                            0.7 * exp(-(x[i] + 1) * (x[i] + 1) - (y[j] - 0.5) * (y[j] - 0.5));
    fenwin_use_headless();
    window = fenwin_create_main_window("Colour", 480, 360, fenwin_default_procedure);

    /* Filled bands between nice levels (NULL: chosen from the data), in viridis, with the
       level lines, their values and a colour bar. */
    fenplot_colormap* viridis = fenplot_colormap_named("viridis");
    VZGRAPH graph = fresh_graph("Two Gaussians, filled");
    fenplot_set_z_title(graph, "density"); /* written beside the colour bar */
    failed |= fenplot_plot_filled_contour(
        graph, x, y, z, NX, NY, NULL, 10, viridis,
        FENPLOT_COLOR_BAR | FENPLOT_LEVEL_LINES | FENPLOT_LEVEL_LABELS, NULL);
    failed |= save(graph, "colour_filled.png");

    /* The same grid as a heat map in a diverging map centred on 0. */
    fenplot_colormap* diverging = fenplot_colormap_named("coolwarm");
    fenplot_colormap_set_range(diverging, -1, 1, 0);
    graph = fresh_graph("Heat map, coolwarm from -1 to 1");
    failed |= fenplot_plot_heat_map(graph, x, y, z, NX, NY, diverging, FENPLOT_COLOR_BAR, NULL);
    failed |= save(graph, "colour_heat.png");

    /* Facets coloured by height and shaded by a light, with the mesh on top. */
    enum { S = 40 };
    double sx[S], sy[S], sz[S * S];
    for (int i = 0; i < S; i++) sx[i] = sy[i] = -3 + 6.0 * i / (S - 1);
    for (int j = 0; j < S; j++)
        for (int i = 0; i < S; i++) sz[j * S + i] = sin(sx[i]) * cos(sy[j]);
    graph = fresh_graph("sin x cos y, shaded");
    fenplot_set_view(graph, 60, -50);
    failed |= fenplot_plot_shaded_surface(graph, sx, sy, sz, S, S, viridis, NULL,
                                          FENPLOT_LIGHT | FENPLOT_MESH, NULL);
    failed |= save(graph, "colour_surface.png");

    /* Two labelled curves and their legend, placed where it covers the least. */
    enum { N = 300 };
    double t[N], a[N], b[N];
    for (int k = 0; k < N; k++) {
        t[k] = 6.0 * k / (N - 1);
        a[k] = sin(t[k]);
        b[k] = 0.5 * cos(2 * t[k]);
    }
    graph = fresh_graph("Two curves");
    fenplot_style first = {0}, second = {0};
    first.label = "sin t";
    first.line_width = 2;
    second.label = "cos(2t) / 2";
    second.line = FENPLOT_LINE_DASHED;
    failed |= fenplot_plot_curve(graph, t, a, N, &first);
    failed |= fenplot_plot_curve(graph, t, b, N, &second);
    failed |= fenplot_legend(graph, 0);
    failed |= save(graph, "colour_legend.png");

    fenplot_colormap_free(viridis);
    fenplot_colormap_free(diverging);
    fenwin_destroy_window(window);
    return failed ? 1 : 0;
}
