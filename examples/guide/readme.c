/*
 * Samples a function on a 300 x 200 grid, draws it as a filled contour map in an in-memory window
 * and saves the picture as a PNG.
 */
#include <fenplot.h>
#include <fenplot_output.h>
#include <fenplot_plot.h>
#include <fenwin/fenwin.h>
#include <math.h>

int main(void) {
    static double x[300], y[200], z[300 * 200];
    /* Dividing by 299, one less than the count, puts both ends on the grid: x[0] = -3 and x[299] =
       3. */
    for (int i = 0; i < 300; i++) x[i] = -3 + 6.0 * i / 299;
    for (int j = 0; j < 200; j++) y[j] = -2 + 4.0 * j / 199;
    for (int j = 0; j < 200; j++) /* row-major: z[j * nx + i] = f(x[i], y[j]) */
        for (int i = 0; i < 300; i++) z[j * 300 + i] = sin(x[i]) * cos(y[j]) + x[i] * y[j] / 10;

    fenwin_use_headless(); /* leave out for a window on the display */
    FwWindow window = fenwin_create_main_window("Figure", 480, 300, fenwin_default_procedure);
    VZGRAPH graph = VZOPENGRAPH(window, 0, 0, 480, 300, 3);
    /* Set before the clear, because the style takes effect only there. */
    VZSKORPSTYLE(graph, 1); /* dark on white */
    fenplot_clear(graph);
    fenplot_set_title(graph, "sin x cos y + x y / 10");
    fenplot_plot_filled_contour(graph, x, y, z, 300, 200, NULL, 12, NULL,
                                FENPLOT_COLOR_BAR | FENPLOT_LEVEL_LINES, NULL);
    return fenplot_save_graph(graph, "readme_contour.png", FENPLOT_FORMAT_PNG_EXACT) < 0;
}
