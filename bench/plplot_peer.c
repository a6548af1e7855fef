/* PLplot's hidden-line surface of an n x n grid into an 800 x 800 PNG (its cairo PNG
 * driver): the peer of bench_plain_plots' surface in time and in memory. Reads the grid
 * from DIR/grid<N>.bin (doubles z[j * N + i] = f(x[i], y[j]), x = y = -3 .. 3, read in
 * place by PLplot as "Y-major" data), draws it REPEATS times in this one process and prints
 *   <seconds per picture> <peak resident KiB above the start> <data KiB>
 * Usage: plplot_peer DIR N [REPEATS] */

#include <plplot.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long status_kib(const char* field) {
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    long value = 0;
    if (!status) return 0;
    while (fgets(line, sizeof line, status))
        if (strncmp(line, field, strlen(field)) == 0) value = atol(line + strlen(field));
    fclose(status);
    return value;
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

static void picture(const char* path, const PLFLT* x, PLfGrid* grid, PLFLT low, PLFLT high) {
    plsdev("pngcairo");
    plsfnam(path);
    plsetopt("geometry", "800x800");
    plinit();
    pladv(0);
    plvpor(0.0, 1.0, 0.0, 0.9);
    plwind(-1.0, 1.0, -0.9, 1.1);
    plw3d(1.0, 1.0, 1.0, -3.0, 3.0, -3.0, 3.0, low, high, 33.0, 24.0);
    plbox3("bnstu", "x", 0.0, 0, "bnstu", "y", 0.0, 0, "bcdmnstuv", "z", 0.0, 0);
    plfplot3d(x, x, plf2ops_grid_col_major(), grid, grid->nx, grid->ny, DRAW_LINEXY, 0);
    plend();
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: plplot_peer DIR N [REPEATS]\n");
        return 2;
    }
    const long before = status_kib("VmRSS:");
    const int n = atoi(argv[2]);
    const int repeats = argc > 3 ? atoi(argv[3]) : 3;
    if (n < 2 || repeats < 1) return 2;
    char path[4096];
    snprintf(path, sizeof path, "%s/grid%d.bin", argv[1], n);
    const size_t count = (size_t)n * (size_t)n;
    PLFLT* z = malloc(count * sizeof *z);
    PLFLT* x = malloc((size_t)n * sizeof *x);
    FILE* in = fopen(path, "rb");
    if (!z || !x || !in || fread(z, sizeof *z, count, in) != count) {
        fprintf(stderr, "plplot_peer: cannot read %s\n", path);
        return 1;
    }
    fclose(in);
    PLFLT low = z[0], high = z[0];
    for (size_t k = 0; k < count; ++k) {
        if (z[k] < low) low = z[k];
        if (z[k] > high) high = z[k];
    }
    for (int i = 0; i < n; ++i) x[i] = -3 + 6.0 * i / (n - 1);
    PLfGrid grid = {z, n, n, 0};
    snprintf(path, sizeof path, "%s/plplot_surface%d.png", argv[1], n);
    const double start = now();
    for (int k = 0; k < repeats; ++k) picture(path, x, &grid, low, high);
    const double seconds = (now() - start) / repeats;
    printf("%.4f %ld %zu\n", seconds, status_kib("VmHWM:") - before,
           (count + (size_t)n) * sizeof *z / 1024);
    free(z);
    free(x);
    return 0;
}
