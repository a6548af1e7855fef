/* A first program: a contour map of a grid and a curve, each with a title, saved as PNG
   and SVG. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <fenplot.h>
#include <fenplot_eval.h>
#include <fenplot_output.h>
#include <fenplot_plot.h>
#include <fenwin/fenwin.h>

enum { NX = 200, NY = 150, N = 500 };

int main(void) {
    /* The data, in the caller's own arrays: z[j * NX + i] = f(x[i], y[j]). */
    static double x[NX], y[NY], z[NX * NY], t[N], v[N];
    for (int i = 0; i < NX; i++) x[i] = -3 + 6.0 * i / (NX - 1);
    for (int j = 0; j < NY; j++) y[j] = -2 + 4.0 * j / (NY - 1);
    for (int j = 0; j < NY; j++)
        for (int i = 0; i < NX; i++) z[j * NX + i] = sin(x[i]) * cos(y[j]) + 0.1 * x[i] * y[j];
    for (int k = 0; k < N; k++) {
        t[k] = 10.0 * k / (N - 1);
        v[k] = exp(-0.2 * t[k]) * sin(3 * t[k]);
    }

    /* A window (headless: in memory) with one graph filling it. */
    fenwin_use_headless();
    FwWindow window = fenwin_create_main_window("First plot", 480, 360, fenwin_default_procedure);
    VZGRAPH graph = VZOPENGRAPH(window, 0, 0, 480, 360, 3);
    if (graph == NULL) return 1;
    VZSKORPSTYLE(graph, 1); /* dark on white (the style takes effect at the next clear) */
    fenplot_clear(graph);

    /* The contour map: 12 levels over the data's own range (low == high). A fresh graph
       gets a box, numbers and margins by itself. */
    fenplot_set_title(graph, "sin x cos y + x y / 10");
    fenplot_set_x_title(graph, "x");
    fenplot_set_y_title(graph, "y");
    int code = fenplot_plot_contour(graph, x, y, z, NX, NY, 12, 0, 0, NULL);
    if (code == 0) code = fenplot_save_graph(graph, "first_contour.png", FENPLOT_FORMAT_PNG_EXACT);
    if (code < 0) return 1;

    /* The same graph, cleared, for a curve. */
    fenplot_clear(graph);
    fenplot_set_title(graph, "A damped sine");
    fenplot_set_x_title(graph, "t [s]");
    fenplot_set_y_title(graph, "signal");
    code = fenplot_plot_curve(graph, t, v, N, NULL);
    if (code != 0) {
        char message[200];
        fenplot_last_error_message(message, sizeof message);
        fprintf(stderr, "curve: %d %s\n", code, message);
        return 1;
    }
    if (fenplot_save_graph(graph, "first_curve.png", FENPLOT_FORMAT_PNG_EXACT) < 0 ||
        fenplot_save_graph(graph, "first_curve.svg", FENPLOT_FORMAT_SVG) < 0)
        return 1;
    puts("wrote first_contour.png, first_curve.png and first_curve.svg");

    VZCLOSEGRAPH(graph);
    fenwin_destroy_window(window);
    return 0;
}
