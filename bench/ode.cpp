// One VZODESOLVE step on y' = -y (from t = 0, y = 1, h = 0.01 each time, absolute tolerance
// 1E-6) beside one adaptive step of GSL's rkf45 with the same tolerance. The ratio of our
// time to GSL's is printed after the runs (the fastest of the repetitions is taken).

#include "eval/expression_unit.h"

#include <fenplot.h>

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#if defined(FENPLOT_PEER_GSL)
#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv2.h>
#endif

namespace {

void BM_ode_step_ours(benchmark::State& state) {
    fenplot::eval::expression_unit_startup();
    fenplot::eval::enter_builtin_names();
    VZODE ode = VZNEWODE(1, "t", 1e-6, 0);
    VZSETODELINE(ode, 1, "y", "-y");
    VZSETODEVALUE(ode, -3, 1e-10);
    for (auto _ : state) {
        VZSETODEVALUE(ode, -1, 0);
        VZSETODEVALUE(ode, -2, 0.01);
        VZSETODEVALUE(ode, 1, 1);
        benchmark::DoNotOptimize(VZODESOLVE(ode));
    }
    VZDISPOSEODE(ode);
}
BENCHMARK(BM_ode_step_ours);

#if defined(FENPLOT_PEER_GSL)
int decay(double, const double y[], double dydt[], void*) {
    dydt[0] = -y[0];
    return GSL_SUCCESS;
}

void BM_ode_step_gsl(benchmark::State& state) {
    gsl_odeiv2_system system = {decay, nullptr, 1, nullptr};
    gsl_odeiv2_step* step = gsl_odeiv2_step_alloc(gsl_odeiv2_step_rkf45, 1);
    gsl_odeiv2_control* control = gsl_odeiv2_control_y_new(1e-6, 0);
    gsl_odeiv2_evolve* evolve = gsl_odeiv2_evolve_alloc(1);
    for (auto _ : state) {
        double t = 0;
        double h = 0.01;
        double y = 1;
        gsl_odeiv2_evolve_reset(evolve);
        benchmark::DoNotOptimize(
            gsl_odeiv2_evolve_apply(evolve, control, step, &system, &t, 1, &h, &y));
        benchmark::DoNotOptimize(y);
    }
    gsl_odeiv2_evolve_free(evolve);
    gsl_odeiv2_control_free(control);
    gsl_odeiv2_step_free(step);
}
BENCHMARK(BM_ode_step_gsl);
#endif

} // namespace

int main(int argc, char** argv) {
    return fenplot::bench::run_with_ratios(
        argc, argv,
        {{"one step of y' = -y: ours / GSL rkf45", "BM_ode_step_ours", "BM_ode_step_gsl"}});
}
