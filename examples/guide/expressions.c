/* Expressions: evaluate once, with a graph's parameters, and over arrays of points. */
#include <stdio.h>

#include <fenplot.h>
#include <fenplot_eval.h>
#include <fenwin/fenwin.h>

int main(void) {
    double value;
    char message[128];

    /* One value of an expression in one variable. */
    if (VZEVALUATE1BYVAR("2 * sin(x)^2 + 1", "x", 0.5, &value) != 0) return 1;
    printf("2 sin(0.5)^2 + 1 = %.6f\n", value);

    /* Errors come back as codes, with a message in the last-error state. */
    int code = VZEVALUATE1BYVAR("ln(x)", "x", -1, &value);
    fenplot_last_error_message(message, sizeof message);
    printf("ln(-1): code %d, \"%s\"\n", code, message);
    code = VZEVALUATE1BYVAR("2 * (x + 1", "x", 1, &value);
    fenplot_last_error_message(message, sizeof message);
    printf("2 * (x + 1: code %d, \"%s\"\n", code, message);

    /* Parameters live in a graph's parameter list; a graph needs a window. */
    fenwin_use_headless();
    FwWindow window = fenwin_create_main_window("Parameters", 200, 100, fenwin_default_procedure);
    VZGRAPH graph = VZOPENGRAPH(window, 0, 0, 200, 100, 3);
    VZADDPARALIST(graph, "amp", 3.0);
    VZADDPARALIST(graph, "k", 2.0);
    if (VZEVALUATEEX0BYVAR(graph, "amp * exp(-k)", &value) != 0) return 1;
    printf("amp * exp(-k) = %.6f\n", value);

    /* Compile once, evaluate many points: x and y arrays in, values and codes out. */
    double xs[4] = {0.0, 1.0, 2.0, 3.0};
    double ys[4] = {1.0, 1.0, 0.0, 2.0};
    double results[4];
    int16_t status[4];
    fenplot_expr* expr = fenplot_expr_compile(graph, "amp * x / y", "x", "y", NULL, &code);
    if (expr == NULL) return 1;
    code = fenplot_expr_eval_xy(expr, xs, ys, 4, results, status);
    for (int i = 0; i < 4; i++)
        printf("x = %g, y = %g: %g (status %d)\n", xs[i], ys[i], results[i], status[i]);
    printf("first failure: %d\n", code);
    fenplot_expr_free(expr);

    VZCLOSEGRAPH(graph);
    fenwin_destroy_window(window);
    return 0;
}
