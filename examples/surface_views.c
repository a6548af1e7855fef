/* Contour maps, hidden-line surfaces and surfaces of revolution seen from several angles,
   each saved as a PNG file: contour_*.png, surface_*.png, revolution_*.png.

   surface_views [DIR]   (default: the current folder) */

#include <fenplot.h>
#include <fenwin/fenwin.h>

#include <math.h>
#include <stdio.h>

/* Draws each picture into one shared graph and writes it out before the next is drawn. main opens
   the window and graph, fills value arrays through sample(), and then repeats clear, set the view,
   draw, save() for every combination of view and mode. save() depends on the file-level window,
   graph and folder, so these must be set before its first call. A complete run gives 50 files: 2
   contour maps, 24 surfaces and 24 surfaces of revolution. */
#define WIDTH 600
#define HEIGHT 400
#define PI 3.14159265358979323846

static FwWindow window;
static VZGRAPH graph;
static const char* folder = ".";

static int save(const char* name) {
    char path[512];
    /* The graph is opened in Background mode (flags 3), so the picture must be copied to the
       window before the window is saved. */
    VZDISPATCHTOWINDOW(graph);
    fenwin_pump();
    snprintf(path, sizeof path, "%s/%s.png", folder, name);
    if (!fenwin_save_png(window, path)) {
        fprintf(stderr, "surface_views: cannot write %s\n", path);
        return 0;
    }
    printf("%s\n", path);
    return 1;
}

/* values[i, j] = f(x[i], y[j]) on an even grid. */
static void sample(VZARRAY x, VZARRAY y, VZARRAY v, int nx, int ny, double x0, double x1, double y0,
                   double y1, double (*f)(double, double)) {
    /* Both ends are nodes: i = 1 gives x0 and i = nx gives x1. nx and ny must be at least 2,
       because the step divides by nx - 1 and ny - 1. */
    int i, j;
    for (i = 1; i <= nx; ++i) VZSETARRAY1(x, (int16_t)i, x0 + (x1 - x0) * (i - 1) / (nx - 1));
    for (j = 1; j <= ny; ++j) VZSETARRAY1(y, (int16_t)j, y0 + (y1 - y0) * (j - 1) / (ny - 1));
    /* The coordinates are computed by the same formula as the axis values, so each value belongs
       exactly to its stored node. */
    for (i = 1; i <= nx; ++i)
        for (j = 1; j <= ny; ++j)
            VZSETARRAY2(
                v, (int16_t)i, (int16_t)j,
                f(x0 + (x1 - x0) * (i - 1) / (nx - 1), y0 + (y1 - y0) * (j - 1) / (ny - 1)));
}

/* Zero at (1, 1) and 259 at the grid corner (-2, -1), so contour levels between 0 and 20 trace
   only the valley. */
static double rosenbrock(double x, double y) {
    return 10 * (y - x * x) * (y - x * x) + (1 - x) * (1 - x);
}

/* |sin(x + iy)|, from its real part a and imaginary part b; on the real axis it is zero at
   multiples of pi. */
static double sine_modulus(double x, double y) {
    double a = sin(x) * cosh(y), b = cos(x) * sinh(y);
    return sqrt(a * a + b * b);
}

/* The 0.3 lifts the whole surface above zero: the lowest point, near x = 1.15 and y = 0, is about
   0.12. */
static double bump(double x, double y) {
    return exp(-(x * x + y * y)) * cos(2 * x) + 0.3;
}

int main(int argc, char** argv) {
    static const struct {
        const char* name;
        double elevation, azimuth; /* degrees */
    } views[] = {{"default", 60, -75}, {"front", 60, -90}, {"side", 60, 0},
                 {"back", 60, 105},    {"low", 80, -30},   {"below", 120, -75}};
    const VZCOLOR cyan = VZRGB(0, 255, 255, 0), blue = VZRGB(80, 80, 255, 0);
    VZARRAY x, y, v, z, r;
    char name[64];
    int i, n = 0, ok = 1;
    if (argc > 1) folder = argv[1];
    window = fenwin_create_main_window("Surface views", WIDTH, HEIGHT, fenwin_default_procedure);
    graph = window ? VZOPENGRAPH(window, 0, 0, WIDTH, HEIGHT, 3) : NULL;
    if (!graph) {
        fprintf(stderr, "surface_views: no graph\n");
        return 1;
    }
    VZSETMARGINS(graph, 20, 20, 20, 20);

    x = VZNEWARRAY1(48);
    y = VZNEWARRAY1(58);
    v = VZNEWARRAY2(48, 58);
    sample(x, y, v, 48, 58, -2, 2, -1, 3, rosenbrock);
    VZCLEARWINDOW(graph);
    VZDRAWCONTOURSARRAY(graph, x, y, v, 48, 58, 20, 0, 20, 1, cyan, 3);
    /* &= still runs every later save after a failure, and the exit code reports it at the end. */
    ok &= save("contour_plane");
    VZCLEARWINDOW(graph);
    VZDRAWCONTOURSARRAY(graph, x, y, v, 48, 58, 20, 0, 20, 2, cyan, 3);
    ok &= save("contour_space");
    VZDISPOSEARRAY(x);
    VZDISPOSEARRAY(y);
    VZDISPOSEARRAY(v);

    for (n = 0; n < 2; ++n) {
        x = VZNEWARRAY1(32);
        y = VZNEWARRAY1(32);
        v = VZNEWARRAY2(32, 32);
        if (n == 0)
            sample(x, y, v, 32, 32, -PI, PI, -1, 1, sine_modulus);
        else
            sample(x, y, v, 32, 32, -2, 2, -2, 2, bump);
        for (i = 0; i < (int)(sizeof views / sizeof views[0]); ++i) {
            int mode;
            for (mode = 3; mode <= 4; ++mode) {
                VZCLEARWINDOW(graph);
                /* The angles are only stored here; option bit 0 in the drawing call recomputes the
                   scales and puts them into effect. */
                VZSETVIEWANGLES(graph, views[i].elevation * PI / 180, views[i].azimuth * PI / 180);
                VZDRAWSURFACEARRAY(graph, x, y, v, 32, 32, (uint8_t)mode, cyan, blue, 3);
                snprintf(name, sizeof name, "surface%d_%s_mode%d", n + 1, views[i].name, mode);
                ok &= save(name);
            }
        }
        VZDISPOSEARRAY(x);
        VZDISPOSEARRAY(y);
        VZDISPOSEARRAY(v);
    }

    z = VZNEWARRAY1(16);
    r = VZNEWARRAY1(16);
    for (i = 1; i <= 16; ++i) {
        /* 15 steps join 16 points from -PI to PI, and the radius 2 + sin(t) stays between 1 and 3. */
        double t = -PI + 2 * PI * (i - 1) / 15;
        VZSETARRAY1(z, (int16_t)i, t);
        VZSETARRAY1(r, (int16_t)i, 2 + sin(t));
    }
    for (i = 0; i < (int)(sizeof views / sizeof views[0]); ++i) {
        /* Mode 2 is left out because it draws the same rings as mode 0; mode 1 is refused with
           20807. */
        static const int modes[] = {0, 3, 4, 5};
        int m;
        for (m = 0; m < 4; ++m) {
            VZCLEARWINDOW(graph);
            VZSETVIEWANGLES(graph, views[i].elevation * PI / 180, views[i].azimuth * PI / 180);
            VZDRAWREVOLUTIONARRAY(graph, z, r, 16, 32, (uint8_t)modes[m], cyan, blue, 1);
            snprintf(name, sizeof name, "revolution_%s_mode%d", views[i].name, modes[m]);
            ok &= save(name);
        }
    }
    VZDISPOSEARRAY(z);
    VZDISPOSEARRAY(r);
    fenwin_destroy_window(window);
    return ok ? 0 : 1;
}
