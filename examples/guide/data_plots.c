/* Plots of the caller's own arrays: measured points with a model curve, a surface of a
   grid, a contour map of a million grid values, a histogram of raw samples, and a curve
   of an expression. */
#include <math.h>
#include <stdlib.h>

#include <fenplot.h>
#include <fenplot_output.h>
#include <fenplot_plot.h>
#include <fenwin/fenwin.h>

static FwWindow window;

static VZGRAPH fresh_graph(void) {
    VZGRAPH graph = VZOPENGRAPH(window, 0, 0, 480, 360, 3);
    VZSKORPSTYLE(graph, 1);
    fenplot_clear(graph);
    return graph;
}

static int save(VZGRAPH graph, const char* path) {
    int code = fenplot_save_graph(graph, path, FENPLOT_FORMAT_PNG_EXACT);
    VZCLOSEGRAPH(graph);
    return code < 0;
}

int main(void) {
    int failed = 0;
    fenwin_use_headless();
    window = fenwin_create_main_window("Data", 480, 360, fenwin_default_procedure);

    /* Points and a curve on one graph: the first plot frames it, the second draws into
       the same frame. A NaN breaks a curve. */
    enum { N = 25, M = 400 };
    double px[N], py[N], cx[M], cy[M];
    for (int k = 0; k < N; k++) {
        px[k] = 0.4 * k;
        py[k] = 2 * exp(-px[k] / 3) + 0.08 * sin(7.77 * k + 0.31 * k * k); /* noise */
    }
    for (int k = 0; k < M; k++) {
        cx[k] = 10.0 * k / (M - 1);
        cy[k] = 2 * exp(-cx[k] / 3);
    }
    for (int k = 190; k < 215; k++) cy[k] = NAN; /* a gap in the model */
    VZGRAPH graph = fresh_graph();
    fenplot_set_title(graph, "Decay: measurements and model");
    fenplot_set_x_title(graph, "time [h]");
    fenplot_set_y_title(graph, "activity");
    fenplot_style marks = {0};
    marks.symbol = FENPLOT_SYMBOL_CIRCLE;
    marks.color = FENPLOT_RGB(200, 0, 0);
    failed |= fenplot_plot_points(graph, px, py, N, &marks);
    fenplot_style model = {0};
    model.line_width = 2;
    failed |= fenplot_plot_curve(graph, cx, cy, M, &model);
    failed |= save(graph, "data_points.png");

    /* A 60 x 60 grid as a surface with hidden lines removed, the view tilted 60 degrees
       from straight down and turned to -60 degrees. */
    enum { S = 60 };
    double sx[S], sy[S], sz[S * S];
    for (int i = 0; i < S; i++) sx[i] = sy[i] = -3 + 6.0 * i / (S - 1);
    for (int j = 0; j < S; j++)
        for (int i = 0; i < S; i++) {
            double r = hypot(sx[i], sy[j]);
            sz[j * S + i] = r == 0 ? 1 : sin(3 * r) / (3 * r);
        }
    graph = fresh_graph();
    fenplot_set_title(graph, "sin(3r) / 3r");
    fenplot_set_view(graph, 60, -60);
    failed |= fenplot_plot_surface(graph, sx, sy, sz, S, S, NULL);
    failed |= save(graph, "data_surface.png");

    /* A 1000 x 1000 grid: no cap but memory. NULL axes stand for 0, 1, 2, ... */
    enum { G = 1000 };
    double* big = malloc(sizeof(double) * G * G);
    if (big == NULL) return 1;
    for (int j = 0; j < G; j++)
        for (int i = 0; i < G; i++)
            big[(size_t)j * G + i] = sin(i / 90.0) * cos(j / 130.0) + 1e-6 * i * j;
    graph = fresh_graph();
    fenplot_set_title(graph, "A million values, 16 levels");
    failed |= fenplot_plot_contour(graph, NULL, NULL, big, G, G, 16, 0, 0, NULL);
    failed |= save(graph, "data_big_contour.png");
    free(big);

    /* A histogram of 100000 samples; bins 0 lets the library choose how many. */
    enum { SAMPLES = 100000 };
    double* samples = malloc(sizeof(double) * SAMPLES);
    if (samples == NULL) return 1;
    unsigned state = 12345;
    for (int k = 0; k < SAMPLES; k++) { /* the sum of four uniform numbers */
        double sum = 0;
        for (int u = 0; u < 4; u++) {
            state = state * 1103515245u + 12345u;
            sum += (state >> 8) / 16777216.0;
        }
        samples[k] = sum;
    }
    graph = fresh_graph();
    fenplot_set_title(graph, "Sum of four uniform numbers");
    failed |= fenplot_plot_histogram(graph, samples, SAMPLES, 0, NULL);
    failed |= save(graph, "data_histogram.png");
    free(samples);

    /* An expression sampled at 2000 points by the library itself. */
    graph = fresh_graph();
    fenplot_set_title(graph, "sin(1/x), sampled at 2000 points");
    failed |= fenplot_plot_curve_expr(graph, "sin(1/x)", "x", 0.02, 0.5, 2000, NULL);
    failed |= save(graph, "data_expression.png");

    fenwin_destroy_window(window);
    return failed ? 1 : 0;
}
