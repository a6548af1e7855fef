#include "numerics/rkf45.h"

#include "numerics/numerics_messages.h"

#include <cmath>
#include <limits>

namespace fenplot::numerics {

namespace {

struct Stages {
    double y0[rkf_max_order];
    double k[6][rkf_max_order];
};

} // namespace

void rkf(int n, double absolute_tolerance, double relative_tolerance, double& t, double& h,
         double hmin, RealFunction0 derivatives, double* y, double* dy, std::int16_t& counter,
         bool& made) {
    made = false;
    if (n < 1) return RecordNumericsMessage(NumericsMessage::OrderTooSmall);
    if (n > rkf_max_order) return RecordNumericsMessage(NumericsMessage::OrderTooLarge);
    if (!(hmin > 0)) return RecordNumericsMessage(NumericsMessage::MinimumTimeStep);
    if (!(absolute_tolerance >= 0) || !(relative_tolerance >= 0))
        return RecordNumericsMessage(NumericsMessage::NegativeTolerance);
    // An infinite step would be halved for ever without getting below hmin; a zero step
    // would be accepted without moving, so a caller's loop up to some t would never end.
    if (!std::isfinite(h) || h == 0) return RecordNumericsMessage(NumericsMessage::TimeStep);

    Stages stages;
    double* y0 = stages.y0;
    double(&k)[6][rkf_max_order] = stages.k;
    const double t0 = t;
    for (int i = 0; i < n; ++i) y0[i] = y[i];

    // The derivatives at a stage into k[stage]; false (message 1 recorded) on failure.
    auto evaluate = [&](int stage) {
        if (!call_derivatives(derivatives, dy, n)) {
            RecordNumericsMessage(NumericsMessage::FunctionEvaluation);
            return false;
        }
        for (int i = 0; i < n; ++i) k[stage][i] = dy[i];
        return true;
    };

    // The step is halved, as when its error is too large; false (t and y as before) once it
    // is below hmin.
    auto halve = [&] {
        h = h / 2;
        counter = std::int16_t(2 * counter);
        if (std::fabs(h) >= hmin) return true;
        t = t0;
        for (int i = 0; i < n; ++i) y[i] = y0[i];
        return false;
    };

    if (!evaluate(0)) return;
    for (;;) {
        // A step whose end t0 + h is not a double cannot be made: a smaller one may.
        if (!std::isfinite(t0 + h)) {
            if (!halve()) return;
            continue;
        }
        // Stage times and values (Fehlberg's coefficients).
        t = t0 + h / 4;
        for (int i = 0; i < n; ++i) y[i] = y0[i] + h / 4 * k[0][i];
        if (!evaluate(1)) return;
        t = t0 + 3 * h / 8;
        for (int i = 0; i < n; ++i) y[i] = y0[i] + 3 * h / 32 * (k[0][i] + 3 * k[1][i]);
        if (!evaluate(2)) return;
        t = t0 + 12 * h / 13;
        for (int i = 0; i < n; ++i)
            y[i] = y0[i] + h / 2197 * (1932 * k[0][i] - 7200 * k[1][i] + 7296 * k[2][i]);
        if (!evaluate(3)) return;
        t = t0 + h;
        for (int i = 0; i < n; ++i)
            y[i] = y0[i] +
                   h / 4104 * (8341 * k[0][i] - 32832 * k[1][i] + 29440 * k[2][i] - 845 * k[3][i]);
        if (!evaluate(4)) return;
        t = t0 + h / 2;
        for (int i = 0; i < n; ++i)
            y[i] = y0[i] + h / 20520 *
                               (-6080 * k[0][i] + 41040 * k[1][i] - 28352 * k[2][i] +
                                9295 * k[3][i] - 5643 * k[4][i]);
        if (!evaluate(5)) return;

        // Difference of the fourth- and fifth-order solutions per unit of t:
        // 1/360 k1 - 128/4275 k3 - 2197/75240 k4 + 1/50 k5 + 2/55 k6.
        double ratio = 100;
        for (int i = 0; i < n; ++i) {
            double error = std::fabs(k[0][i] / 360 - 128 * k[2][i] / 4275 - 2197 * k[3][i] / 75240 +
                                     k[4][i] / 50 + 2 * k[5][i] / 55);
            if (error > 0) {
                double allowed =
                    (relative_tolerance * std::fabs(y0[i]) + absolute_tolerance) / error;
                if (allowed < ratio) ratio = allowed;
            }
        }

        bool accepted = ratio > 1;
        if (accepted) {
            t = t0 + h;
            counter = std::int16_t(counter - 1);
            // Fifth order: (902880 k1 + 3953664 k3 + 3855735 k4 - 1371249 k5 + 277020 k6) /
            // 7618050.
            for (int i = 0; i < n; ++i)
                y[i] = y0[i] + h / 7618050 *
                                   (902880 * k[0][i] + 3953664 * k[2][i] + 3855735 * k[3][i] -
                                    1371249 * k[4][i] + 277020 * k[5][i]);
        } else if (!halve()) {
            return;
        }
        if (ratio > 32 && counter % 2 == 0) {
            // Doubling stops at the largest finite step, which the next call can still take.
            constexpr double largest = std::numeric_limits<double>::max();
            h = std::fabs(h) > largest / 2 ? std::copysign(largest, h) : 2 * h;
            counter = std::int16_t(counter / 2);
        }
        if (accepted) {
            made = true;
            return;
        }
    }
}

} // namespace fenplot::numerics
