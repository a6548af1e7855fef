/* Plots of big data straight from the caller's arrays (fenplot_plot.h), headless:
     big_contour.png  20 contour levels of a 2000 x 2000 grid, with a title;
     big_curve.png    a curve through 10^7 points (a noisy chirp).
   Build against an installed fenplot:
     cc -std=c99 big_data.c $(pkg-config --cflags --libs fenplot fenwin) -lm -o big_data
   and run it in the folder that is to hold the pictures (or give the folder). */
#include <fenplot.h>
#include <fenplot_eval.h>
#include <fenplot_output.h>
#include <fenplot_plot.h>
#include <fenwin/fenwin.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* A graph filling a headless window of its own. */
static VZGRAPH new_graph(const char* caption, int width, int height) {
    FwWindow window = fenwin_create_main_window(caption, width, height, fenwin_default_procedure);
    if (!window) return NULL;
    return VZOPENGRAPH(window, 0, 0, (int16_t)width, (int16_t)height, 3);
}

static int report(const char* what, int code) {
    char message[256];
    if (code == 0) return 0;
    fenplot_last_error_message(message, sizeof message);
    fprintf(stderr, "big_data: %s: %d %s\n", what, code, message);
    return 1;
}

static int save(VZGRAPH graph, const char* folder, const char* name) {
    char path[4096];
    int result;
    snprintf(path, sizeof path, "%s/%s", folder, name);
    result = fenplot_save_graph(graph, path, FENPLOT_FORMAT_PNG);
    if (result < 0) {
        fprintf(stderr, "big_data: %s: %s\n", path, fenplot_output_message(result));
        return 1;
    }
    printf("big_data: wrote %s\n", path);
    return 0;
}

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : ".";
    const size_t n = 2000, points = 10000000;
    double *x, *z, *t, *y;
    size_t i, j;
    int failed = 0;
    VZGRAPH contour, curve;

    fenwin_use_headless();

    /* z[j * n + i] = f(x[i], x[j]): two bumps and a ripple on [-3, 3]^2. */
    x = malloc(n * sizeof *x);
    z = malloc(n * n * sizeof *z);
    if (!x || !z) return 1;
    for (i = 0; i < n; ++i) x[i] = -3 + 6.0 * (double)i / (double)(n - 1);
    for (j = 0; j < n; ++j)
        for (i = 0; i < n; ++i) {
            const double u = x[i], v = x[j];
            z[j * n + i] = exp(-((u - 1) * (u - 1) + v * v)) -
                           exp(-((u + 1) * (u + 1) + (v - 1) * (v - 1))) +
                           0.1 * sin(3 * u) * cos(2 * v);
        }
    contour = new_graph("big contour", 800, 760);
    if (!contour) return 1;
    fenplot_set_title(contour, "20 levels of a 2000 x 2000 grid");
    fenplot_set_x_title(contour, "x");
    fenplot_set_y_title(contour, "y");
    failed |= report("contour", fenplot_plot_contour(contour, x, x, z, n, n, 20, 0, 0, NULL));
    failed |= failed ? 0 : save(contour, folder, "big_contour.png");
    free(z);
    free(x);

    /* y(t) = sin(t^2 / 40) + noise, 10^7 samples over 0..50. */
    t = malloc(points * sizeof *t);
    y = malloc(points * sizeof *y);
    if (!t || !y) return 1;
    srand(26);
    for (i = 0; i < points; ++i) {
        t[i] = 50.0 * (double)i / (double)(points - 1);
        y[i] = sin(t[i] * t[i] / 40) + 0.05 * ((double)rand() / RAND_MAX - 0.5);
    }
    curve = new_graph("big curve", 1000, 700);
    if (!curve) return 1;
    fenplot_set_title(curve, "A curve through 10^7 points");
    fenplot_set_x_title(curve, "t");
    fenplot_set_y_title(curve, "sin(t^2 / 40) + noise");
    failed |= report("curve", fenplot_plot_curve(curve, t, y, points, NULL));
    failed |= failed ? 0 : save(curve, folder, "big_curve.png");
    free(y);
    free(t);
    return failed;
}
