#include "numerics/fmin.h"

#include "numerics/numerics_messages.h"
#include "numerics/zeroin.h"

#include <cmath>

namespace fenplot::numerics {

namespace {

// The sign that Brent's program gives a step: +1 for 0 too, so that a step of 0 still
// moves to a new point (a step of 0 would evaluate f at x again and, since f(u) = f(x)
// counts as an improvement, give up the part of the interval on x's left unseen).
double step_sign(double x) {
    return x < 0 ? -1.0 : 1.0;
}

} // namespace

double find_minimum(double ax, double bx, double tol, RealFunction1 f) {
    if (core::error_flag()) return 0;
    // The golden-section ratio (3 - sqrt(5)) / 2.
    const double c = (3 - std::sqrt(5.0)) / 2;
    const double eps = std::sqrt(numerics_epsilon);
    // d starts at 0 so that a parabola tried before any step was taken (only possible with a
    // negative tol) is refused and a golden-section step is taken instead.
    double d = 0;
    double e = 0;
    if (!(bx > ax)) {
        RecordNumericsMessage(NumericsMessage::BadInterval);
        return 0;
    }
    // The minimum lies in [a, b]; x is the best point so far, w the second best, v the
    // previous value of w, u the latest point evaluated.
    double a = ax;
    double b = bx;
    double x = a + c * (b - a);
    double v = x;
    double w = x;
    double fx = 0;
    if (!call_function(f, x, fx)) {
        RecordNumericsMessage(NumericsMessage::FunctionEvaluation);
        return 0;
    }
    double fv = fx;
    double fw = fx;
    int count = 0;
    bool converged = false;
    do {
        double xm = (a + b) / 2;
        double tol1 = eps * std::fabs(x) + tol / 3;
        double tol2 = 2 * tol1;
        converged = std::fabs(x - xm) <= tol2 - (b - a) / 2;
        if (!converged) {
            bool parabolic = false;
            if (std::fabs(e) > tol1) {
                double r = (x - w) * (fx - fv);
                double q = (x - v) * (fx - fw);
                double p = (x - v) * q - (x - w) * r;
                q = 2 * (q - r);
                if (q > 0) p = -p;
                q = std::fabs(q);
                r = e;
                e = d;
                if (2 * std::fabs(p) < std::fabs(q * r) && q * (a - x) < p && p < q * (b - x)) {
                    d = p / q;
                    double u = x + d;
                    // f must not be evaluated too close to a or b. The step is tol1, as in
                    // Brent's program: a step of tol2 can land on b itself again and again
                    // when x is tol2 away from it, and the search then stalls.
                    if (u - a < tol2 || b - u < tol2) d = tol1 * step_sign(xm - x);
                    parabolic = true;
                }
            }
            if (!parabolic) {
                e = x >= xm ? a - x : b - x;
                d = c * e;
            }
            double u = std::fabs(d) >= tol1 ? x + d : x + tol1 * step_sign(d);
            double fu = 0;
            if (!call_function(f, u, fu)) {
                RecordNumericsMessage(NumericsMessage::FunctionEvaluation);
                return 0;
            }
            if (fu <= fx) {
                if (u >= x)
                    a = x;
                else
                    b = x;
                v = w;
                fv = fw;
                w = x;
                fw = fx;
                x = u;
                fx = fu;
            } else {
                if (u < x)
                    a = u;
                else
                    b = u;
                if (fu <= fw || w == x) {
                    v = w;
                    fv = fw;
                    w = u;
                    fw = fu;
                } else if (fu <= fv || v == x || v == w) {
                    v = u;
                    fv = fu;
                }
            }
        }
        ++count;
    } while (!converged && count <= numerics_iteration_limit);

    if (count > numerics_iteration_limit) RecordNumericsMessage(NumericsMessage::NoConvergence);
    return x;
}

} // namespace fenplot::numerics
