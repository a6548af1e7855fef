/* A plot window to work in: a contour map that redraws itself for every view the user
   asks for with the mouse (zoom, pan, zoom box, Home), with the cursor's coordinates in
   a status line and Ctrl+S to save. Headless here, it shows the first view and one zoom,
   as the wheel would give it. */
#include <stdio.h>

#include <fenplot.h>
#include <fenplot_output.h>
#include <fenplot_window.h>
#include <fenwin/fenwin.h>

/* Draws the whole picture for the view asked for: ranges in, axes and numbers anew. */
static void redraw(VZGRAPH graph, const fenplot_view* view, void* user) {
    (void)user;
    VZCLEARWINDOW(graph);
    VZSETGRAPHPARAM(graph, 131, 3); /* axes on a box */
    VZSETGRAPHPARAM(graph, 130, 2); /* fill the frame */
    VZSETGRAPHPARAM(graph, 143, 1); /* margins for the numbers */
    VZSETRANGES(graph, view->x_low, view->x_high, view->y_low, view->y_high);
    VZSETSCALES(graph);
    /* The scales round the ranges out to whole steps: the levels cover what the axes show.
       Option 2: draw the axes into the ranges just set, without fitting. */
    VZACTUALZOOM shown;
    VZGETACTUALZOOM(graph, &shown);
    VZDRAWCONTOURS(graph, "10 * (y - x^2)^2 + (1 - x)^2", "x", "y", shown.x_low, shown.x_high,
                   shown.y_low, shown.y_high, 60, 60, 20, 0, 40, 1, VZRGB(0, 0, 200, 0), 2);
    VZDISPATCHTOWINDOW(graph);
}

int main(void) {
    fenwin_use_headless(); /* leave this out to work in a real window */
    FwWindow window = fenwin_create_main_window("Plot window", 480, 360, fenwin_default_procedure);
    VZGRAPH graph = VZOPENGRAPH(window, 0, 0, 480, 360, 3);
    if (graph == NULL) return 1;
    VZSKORPSTYLE(graph, 1);

    /* The first view, drawn once by the same function. */
    fenplot_view first = {-2, 2, -1, 3, 0, 1, 0, 0, 0, 1};
    redraw(graph, &first, NULL);
    fenplot_window_enable(graph, 1);
    fenplot_window_set_redraw(graph, redraw, NULL);
    fenwin_pump();
    fenplot_save_graph(graph, "window_first.png", FENPLOT_FORMAT_PNG_EXACT);

    /* What the mouse would do: zoom into the valley. */
    fenplot_view zoomed = first;
    zoomed.x_low = 0.5, zoomed.x_high = 1.5, zoomed.y_low = 0.25, zoomed.y_high = 2.0;
    zoomed.first = 0;
    if (fenplot_window_set_view(graph, &zoomed) != 0) return 1;
    fenwin_pump();
    fenplot_save_graph(graph, "window_zoomed.png", FENPLOT_FORMAT_PNG_EXACT);

    char status[64];
    fenplot_window_readout(graph, 240, 180, status, sizeof status);
    printf("the status line with the mouse at (240, 180): %s\n", status);

    /* With a display, fenwin_run() would now run until the window is closed. */
    VZCLOSEGRAPH(graph);
    fenwin_destroy_window(window);
    return 0;
}
