/* User coordinates: ranges, a boxed pair of axes with a grid, titles, a curve drawn with
   the pen, measured points with error bars, and a label. */
#include <math.h>

#include <fenplot.h>
#include <fenwin/fenwin.h>

int main(void) {
    fenwin_use_headless();
    FwWindow window = fenwin_create_main_window("Axes", 480, 320, fenwin_default_procedure);
    VZGRAPH graph = VZOPENGRAPH(window, 0, 0, 480, 320, 3);
    if (graph == NULL) return 1;
    VZSKORPSTYLE(graph, 1);
    VZCLEARWINDOW(graph);

    VZSETGRAPHPARAM(graph, 131, 3); /* axes on a box */
    VZSETGRAPHPARAM(graph, 130, 2); /* independent x and y scales: fill the frame */
    VZSETGRAPHPARAM(graph, 140, 1); /* a grid at the main pips */
    VZSETGRAPHPARAM(graph, 2, 4);   /* four intervals on the y axis */
    VZSETGRAPHPARAM(graph, 137, 4); /* symbols of half-size 4 pixels */
    VZSETGRAPHPARAM(graph, 143, 1); /* margins made for the numbers and titles */
    VZSETTITLESTRING(graph, 7, "Damped oscillation");
    VZSETTITLESTRING(graph, 4, "time t [s]");
    VZSETTITLESTRING(graph, 5, "amplitude");
    VZSETRANGES(graph, 0, 10, -1, 1);
    VZSETSCALES(graph);
    VZDRAWAXES(graph);  /* grid, box, pips and the stored titles */
    VZLABELAXES(graph); /* the numbers */

    /* The model, drawn with the pen in user coordinates. */
    VZPEN(graph, VZRGB(0, 0, 200, 0), 1, 2);
    VZMOVEABS(graph, 0, 1);
    for (int i = 1; i <= 200; i++) {
        double t = i * 0.05;
        VZDRAWABS(graph, t, exp(-0.3 * t) * cos(2 * t));
    }

    /* Measurements: symbol 6 (circle) with error bars in the symbol colour. */
    VZSETGRAPHCOLOR(graph, 14, VZRGB(200, 0, 0, 0));
    VZPEN(graph, VZRGB(200, 0, 0, 0), 1, 1);
    for (int i = 0; i <= 9; i++) {
        double t = 0.5 + i;
        double y = exp(-0.3 * t) * cos(2 * t) + 0.08 * sin(7.0 * i);
        VZERRORBAR(graph, t, y, 0.0, 0.12, 6);
    }
    VZTEXTCOLOR(graph, VZRGB(0, 0, 0, 0));
    VZGRAPHLABEL(graph, 5.5, 0.7, "exp(-0.3 t) cos 2t");

    VZDISPATCHTOWINDOW(graph);
    fenwin_pump();
    int saved = fenwin_save_png(window, "axes.png");
    VZCLOSEGRAPH(graph);
    fenwin_destroy_window(window);
    return saved ? 0 : 1;
}
