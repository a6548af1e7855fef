/* Built as strict C99 against the shared library: the plot header serves C callers, and its
   entries are reached from their own version node. */
#include <fenplot_plot.h>

int main(void) {
    fenplot_style style = {0};
    double x[2] = {0, 1};
    style.color = FENPLOT_RGB(255, 0, 0);
    return fenplot_plot_curve(NULL, x, x, 2, &style) == FENPLOT_PLOT_NO_GRAPH &&
                   fenplot_plot_contour(NULL, x, x, x, 1, 2, 5, 0, 0, NULL) == FENPLOT_PLOT_NO_GRAPH
               ? 0
               : 1;
}
