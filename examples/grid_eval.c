/* Evaluates a formula over a grid from C through fenplot_eval.h: compile once, evaluate
   the whole grid in one call, look at the points that failed, free. */
#include <fenplot_eval.h>

#include <stdio.h>
#include <stdlib.h>

enum { NX = 48, NY = 58 };

int main(void) {
    static double x[NX * NY], y[NX * NY], z[NX * NY];
    static int16_t status[NX * NY];
    int i, j, code, failed = 0;
    double sum = 0;
    char message[256];
    fenplot_expr* expr;

    expr =
        fenplot_expr_compile(NULL, "10 * (y - x^2)^2 + (1 - x)^2 + 1/(x*y)", "x", "y", NULL, &code);
    if (!expr) {
        fenplot_last_error_message(message, sizeof message);
        fprintf(stderr, "grid_eval: %d %s\n", code, message);
        return 1;
    }
    for (i = 0; i < NX; ++i) {
        for (j = 0; j < NY; ++j) {
            x[i * NY + j] = -2.0 + 4.0 * i / (NX - 1);
            y[i * NY + j] = -1.0 + 4.0 * j / (NY - 1);
        }
    }
    /* x or y is 0 at no node, so 1/(x*y) fails nowhere; a point at the origin would. */
    x[0] = 0;
    y[0] = 0;
    code = fenplot_expr_eval_xy(expr, x, y, NX * NY, z, status);
    for (i = 0; i < NX * NY; ++i) {
        if (status[i] != 0) {
            ++failed;
        } else {
            sum += z[i];
        }
    }
    fenplot_last_error_message(message, sizeof message);
    printf("grid_eval: %d points, %d failed (first code %d, \"%s\"), sum %.6g\n", NX * NY, failed,
           code, message, sum);
    fenplot_expr_free(expr);
    return failed == 1 && code == 10414 ? 0 : 1;
}
