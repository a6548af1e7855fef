/* Built as strict C99 against the shared library: the plot window header serves C callers,
   and its entries are reached from their own version node. */
#include <fenplot_window.h>

#include <string.h>

static void redraw(VZGRAPH graph, const fenplot_view* view, void* user) {
    (void)graph;
    (void)view;
    (void)user;
}

static int never(void* user) {
    (void)user;
    return 0;
}

int main(void) {
    fenplot_view view = {0, 1, 0, 1, 0, 1, 0.5, -1.0, 0, 0};
    char text[8];
    fenplot_set_interrupt_poll(never, NULL);
    fenplot_set_interrupt_poll(NULL, NULL);
    return fenplot_window_enable(NULL, 1) == FENPLOT_WINDOW_NO_GRAPH &&
                   fenplot_window_set_redraw(NULL, redraw, NULL) == FENPLOT_WINDOW_NO_GRAPH &&
                   fenplot_window_set_view(NULL, &view) == FENPLOT_WINDOW_NO_GRAPH &&
                   fenplot_window_readout(NULL, 0, 0, text, sizeof text) ==
                       FENPLOT_WINDOW_NO_GRAPH &&
                   fenplot_window_scale(NULL) == 1.0 &&
                   strstr(fenplot_window_message(FENPLOT_WINDOW_NO_REDRAW), "redraw") != NULL
               ? 0
               : 1;
}
