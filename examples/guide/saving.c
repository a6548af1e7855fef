/* Saving a graph: SVG and PDF for papers, an anti-aliased PNG at twice the size for the
   web, and the window's exact pixels. */
#include <stdio.h>

#include <fenplot.h>
#include <fenplot_output.h>
#include <fenwin/fenwin.h>

/* Draws one curve, then writes that same graph once per table row, so the files differ only in
   format and scale. The first failed draw or save ends the program with status 1. */
int main(void) {
    fenwin_use_headless();
    FwWindow window = fenwin_create_main_window("Saving", 360, 240, fenwin_default_procedure);
    VZGRAPH graph = VZOPENGRAPH(window, 0, 0, 360, 240, 3);
    if (graph == NULL) return 1;
    VZSKORPSTYLE(graph, 1);
    VZSETGRAPHPARAM(graph, 131, 3);
    VZSETGRAPHPARAM(graph, 130, 2);
    VZSETGRAPHPARAM(graph, 143, 1);
    VZSETTITLESTRING(graph, 7, "A Gaussian");
    VZCLEARWINDOW(graph);
    if (VZDRAWCURVE1(graph, "exp(-x^2 / 2)", "x", -3, 3, 100, VZRGB(0, 0, 200, 0), 3) != 0)
        return 1;
    /* Mode 3 draws in memory, so the window gets the picture only through this dispatch and the
       pump after it. */
    VZDISPATCHTOWINDOW(graph);
    fenwin_pump();

    /* At scale 2.0 the 360 x 240 graph becomes a PNG of 720 x 480 pixels. */
    const struct {
        const char* path;
        int format;
        double scale;
    } files[] = {
        {"gaussian.svg", FENPLOT_FORMAT_SVG, 1.0},
        {"gaussian.pdf", FENPLOT_FORMAT_PDF, 1.0},
        {"gaussian_smooth.png", FENPLOT_FORMAT_PNG, 2.0},
        {"gaussian_exact.png", FENPLOT_FORMAT_PNG_EXACT, 1.0},
    };
    for (size_t i = 0; i < sizeof files / sizeof files[0]; i++) {
        int result =
            fenplot_save_graph_scaled(graph, files[i].path, files[i].format, files[i].scale);
        /* Printed before the test below, so a failed save is still reported. */
        printf("%-20s %d %s\n", files[i].path, result, fenplot_output_message(result));
        if (result < 0) return 1;
    }
    VZCLOSEGRAPH(graph);
    fenwin_destroy_window(window);
    return 0;
}
