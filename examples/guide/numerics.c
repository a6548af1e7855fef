/* Root, minimum, integral, an ODE and an FFT, each from the library alone. */
#include <math.h>
#include <stdio.h>

#include <fenplot.h>
#include <fenplot_eval.h>

static double cubic(double x) {
    return x * x * x - 2 * x - 5;
}

int main(void) {
    double root, minimum, integral, error_estimate;

    /* Expressions as text: the root of x^2 - 2 in [0, 2], to 1e-10. */
    if (VZFINDROOTBYVAR(0, 2, 1e-10, "x^2 - 2", "x", &root) != 0) return 1;
    printf("root of x^2 - 2:         %.10f\n", root);

    /* The minimum of (x - 1)^2 + 3 in [0, 3]. */
    if (VZFINDMINBYVAR(0, 3, 1e-8, "(x - 1)^2 + 3", "x", &minimum) != 0) return 1;
    printf("minimum of (x-1)^2 + 3:  %.6f\n", minimum);

    /* The integral of exp(-x^2) from 0 to 2 by Romberg's method with 10 halvings. */
    if (VZINTEGRATEBYVAR(0, 2, 10, "exp(-x^2)", "x", &integral, &error_estimate) != 0) return 1;
    printf("integral of exp(-x^2):   %.10f\n", integral);

    /* A caller's own function: the root of x^3 - 2x - 5 in [2, 3]. While the last-error
       flag is set ZEROIN does nothing, so clear it first. */
    fenplot_last_error_clear();
    root = ZEROIN(2, 3, 1e-12, cubic);
    if (fenplot_last_error_code() != 0) return 1;
    printf("root of x^3 - 2x - 5:    %.10f\n", root);

    /* y'' = -y as two first-order equations, y(0) = 0, y'(0) = 1: y = sin t. */
    VZODE ode = VZNEWODE(2, "t", 1e-10, 1e-10);
    VZSETODELINE(ode, 1, "y", "v");
    VZSETODELINE(ode, 2, "v", "-y");
    VZSETODEVALUE(ode, 2, 1.0);   /* v(0) = 1 */
    VZSETODEVALUE(ode, -3, 1e-9); /* the smallest step */
    double t = 0, y = 0;
    while (t < 1.0) {
        VZSETODEVALUE(ode, -2, fmin(0.1, 1.0 - t + 1e-12)); /* do not step past t = 1 */
        if (VZODESOLVE(ode) != 0) return 1;
        VZGETODEVALUEBYVAR(ode, -1, &t);
    }
    VZGETODEVALUEBYVAR(ode, 1, &y);
    printf("y(%.6f) = %.8f, sin = %.8f\n", t, y, sin(t));
    VZDISPOSEODE(ode);

    /* 8 complex samples of cos(2 pi 2 j / 8), interleaved real, imaginary; the forward
       transform (direction -1) puts 4 = 8/2 into bins 2 and 6 (0-based). */
    double data[16];
    for (int j = 0; j < 8; j++) {
        data[2 * j] = cos(2 * 3.141592653589793 * 2 * j / 8);
        data[2 * j + 1] = 0;
    }
    FFT(data, 3, -1);
    printf("|X_k|:");
    for (int k = 0; k < 8; k++) printf(" %.3f", hypot(data[2 * k], data[2 * k + 1]));
    printf("\n");
    return 0;
}
