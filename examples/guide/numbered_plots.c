/* The ready-made plots of fenplot.h on expressions: a curve, a contour map, a surface with
   hidden lines removed and a surface of revolution, each saved as a PNG. */
#include <stdio.h>

#include <fenplot.h>
#include <fenwin/fenwin.h>

static FwWindow window;

/* A fresh framed graph of 400 x 300 pixels. */
static VZGRAPH new_graph(void) {
    VZGRAPH graph = VZOPENGRAPH(window, 0, 0, 400, 300, 3);
    VZSKORPSTYLE(graph, 1);
    VZSETGRAPHPARAM(graph, 131, 3); /* axes on a box */
    VZSETGRAPHPARAM(graph, 143, 1); /* margins for numbers and titles */
    VZCLEARWINDOW(graph);
    return graph;
}

static int save(VZGRAPH graph, const char* path) {
    VZDISPATCHTOWINDOW(graph);
    fenwin_pump();
    int saved = fenwin_save_png(window, path);
    VZCLOSEGRAPH(graph);
    return saved ? 0 : 1;
}

int main(void) {
    int failed = 0;
    fenwin_use_headless();
    window = fenwin_create_main_window("Plots", 400, 300, fenwin_default_procedure);

    /* y = f(x) with 200 samples, refined where the curve bends. Option 3 = fit the ranges
       (bit 0) and draw the axes (bit 1). */
    VZGRAPH graph = new_graph();
    VZSETGRAPHPARAM(graph, 130, 2); /* fill the frame */
    VZSETTITLESTRING(graph, 7, "sin(3x) exp(-x/4)");
    failed |=
        VZDRAWCURVE1(graph, "sin(3 * x) * exp(-x / 4)", "x", 0, 12, 200, VZRGB(0, 0, 200, 0), 3);
    failed |= save(graph, "curve.png");

    /* 12 contour levels from 0 to 40 of Rosenbrock's function on a 40 x 40 grid; mode 1 =
       plane view. */
    graph = new_graph();
    VZSETTITLESTRING(graph, 7, "Rosenbrock's function");
    failed |= VZDRAWCONTOURS(graph, "10 * (y - x^2)^2 + (1 - x)^2", "x", "y", -2, 2, -1, 3, 40, 40,
                             12, 0, 40, 1, VZRGB(0, 0, 255, 0), 3);
    failed |= save(graph, "contour.png");

    /* A 30 x 30 surface in the default space view, mode 4 = hidden lines removed, blue
       above and red below; option 1 fits the ranges, and the box is drawn after. */
    graph = new_graph();
    VZSETVIEW3D(graph);
    VZSETRANGES3(graph, -2, 2, -2, 2, -1, 1);
    failed |= VZDRAWSURFACE(graph, "exp(-(x^2 + y^2)) * cos(2 * x)", "x", "y", -2, 2, -2, 2, 30, 30,
                            4, VZRGB(0, 0, 200, 0), VZRGB(200, 0, 0, 0), 1);
    VZDRAWBOX(graph);
    failed |= save(graph, "surface.png");

    /* The profile r = 2 + sin z turned about the z axis in 32 sectors, hidden lines
       removed. */
    graph = new_graph();
    VZSETVIEW3D(graph);
    failed |= VZDRAWREVOLUTION(graph, "2 + sin(z)", "z", -3.14159, 3.14159, 16, 32, 4,
                               VZRGB(0, 100, 0, 0), VZRGB(150, 150, 150, 0), 3);
    failed |= save(graph, "revolution.png");

    fenwin_destroy_window(window);
    if (failed) fprintf(stderr, "a plot failed\n");
    return failed ? 1 : 0;
}
