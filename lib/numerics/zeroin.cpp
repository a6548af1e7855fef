/*
 * Narrows a sign change of f down to a root, with at most one call of f per pass after the two at
 * the ends. Each pass puts the smaller residual in b, tests half the bracket's width, then steps
 * by interpolation or, where that is refused, to the midpoint. The points and the steps d and e
 * carry over between passes.
 */
#include "numerics/zeroin.h"

#include "numerics/numerics_messages.h"

#include <cmath>

namespace fenplot::numerics {

namespace {

double sign_of(double x) {
    return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
}

} // namespace

double zeroin(double ax, double bx, double tol, RealFunction1 f) {
    if (core::error_flag()) return 0;
    // Halved because it is compared with xm, itself half the bracket.
    tol = std::fabs(tol / 2);

    double fa = 0;
    double fb = 0;
    if (!call_function(f, ax, fa) || !call_function(f, bx, fb)) {
        RecordNumericsMessage(NumericsMessage::FunctionEvaluation);
        return 0;
    }
    if (fa * fb > 0) {
        RecordNumericsMessage(NumericsMessage::SameSign);
        return 0;
    }

    // b is the best estimate, a the previous one, and [b, c] brackets the root.
    double a = ax;
    double b = bx;
    double c = a;
    double fc = fa;
    double d = b - a;
    double e = d;
    int count = 0;
    bool converged = false;
    do {
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        double tol1 = numerics_epsilon * std::fabs(b) + tol;
        double xm = (c - b) / 2;
        converged = std::fabs(xm) <= tol1 || fb == 0;
        if (!converged) {
            bool interpolated = false;
            if (std::fabs(e) >= tol1 && std::fabs(fb) <= std::fabs(fa)) {
                double s = fb / fa;
                double p;
                double q;
                if (a == c) {
                    // Secant step.
                    p = 2 * xm * s;
                    q = 1 - s;
                } else {
                    // Inverse quadratic interpolation through (a, fa), (b, fb), (c, fc).
                    double qq = fa / fc;
                    double r = fb / fc;
                    p = s * (2 * xm * qq * (qq - r) - (b - a) * (r - 1));
                    q = (qq - 1) * (r - 1) * (s - 1);
                }
                // The sign moves into q, leaving p non-negative. The step p / q must point towards
                // c, go no further than three quarters of the way and be at most half of e. For x
                // * x - 2 on [0, 2], xm = -1, p = 2 and q = -2, so b moves from 2 to 1.
                if (p > 0) q = -q;
                p = std::fabs(p);
                if (!(2 * p > 3 * xm * q - std::fabs(tol1 * q) || 2 * p > std::fabs(e * q))) {
                    e = d;
                    d = p / q;
                    interpolated = true;
                }
            }
            if (!interpolated) {
                d = xm;
                e = d;
            }
            a = b;
            fa = fb;
            // Moves b by at least tol1, as a smaller change could vanish in rounding.
            if (std::fabs(d) > tol1)
                b = b + d;
            else
                b = b + tol1 * sign_of(xm);
            if (!call_function(f, b, fb)) {
                RecordNumericsMessage(NumericsMessage::FunctionEvaluation);
                return 0;
            }
            // The new b has the sign of fc, so the sign change lies between it and the previous b,
            // which becomes c.
            if (fb * fc > 0) {
                c = a;
                fc = fa;
                d = b - a;
                e = d;
            }
        }
        ++count;
    } while (!converged && count <= numerics_iteration_limit);

    if (count > numerics_iteration_limit) RecordNumericsMessage(NumericsMessage::NoConvergence);
    return b;
}

} // namespace fenplot::numerics
