#include "eval/expression_unit.h"

#include "core/utility.h"
#include "eval/compiler.h"
#include "eval/expression.h"
#include "eval/expression_handle.h"
#include "eval/symbol_table.h"

#include <cmath>
#include <cstdlib>

namespace fenplot::eval {

namespace {

// Computed in extended precision, kept as doubles. The upper bound is the root of the
// largest real the library uses (the double 1.7E308); the lower one the root of 5.0E-324
// read in extended precision, where it is a normal number.
NumericLimits compute_limits() {
    long double upper = std::sqrt((long double)1.7E308);
    long double lower = std::sqrt(5.0E-324L);
    return {double(upper), double(lower), double(std::log(upper)), std::log(10.0L)};
}

RandomSeeds g_seeds = {300, 5, 1};

} // namespace

// Until start-up runs, the values it computes.
NumericLimits g_numeric_limits = {1.3038404810405297E154, 2.2360679774997897E-162,
                                  354.8634184466141, 2.302585092994045684017991454684364L};

void expression_unit_startup() {
    g_numeric_limits = compute_limits();
    // Each seed from a fresh reading of the time-of-day counter.
    std::int32_t t1 = core::timer_hundredths();
    std::int32_t t2 = core::timer_hundredths();
    std::int32_t t3 = core::timer_hundredths();
    seed_random_from_time(t1, t2, t3);
}

void enter_builtin_names() {
    DisposeCurrentExpression();
    make_symbol_table();
}

void expression_unit_shutdown() {
    DisposeCurrentExpression();
    release_all_handles();
    free_symbol_table();
}

RandomSeeds random_seeds() {
    return g_seeds;
}

void set_random_seeds(RandomSeeds seeds) {
    g_seeds = seeds;
}

void seed_random_from_time(std::int32_t t1, std::int32_t t2, std::int32_t t3) {
    // Widened first, so that even the most negative count has an absolute value.
    auto magnitude = [](std::int32_t t) { return std::llabs(std::int64_t(t)); };
    g_seeds.s1 = std::int16_t((magnitude(t1) % 100 + 1) * 300);
    g_seeds.s2 = std::int16_t((magnitude(t2) % 6000 + 1) * 5);
    g_seeds.s3 = std::int16_t(magnitude(t3) % 30000 + 1);
}

} // namespace fenplot::eval
