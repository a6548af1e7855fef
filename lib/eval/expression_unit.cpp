#include "eval/expression_unit.h"

#include "eval/compiler.h"
#include "eval/expression.h"
#include "eval/symbol_table.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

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

// Until start-up runs, the values it computes.
NumericLimits g_limits = {1.3038404810405297E154, 2.2360679774997897E-162, 354.8634184466141,
                          2.302585092994045684017991454684364L};
RandomSeeds g_seeds = {300, 5, 1};

// Hundredths of a second since local midnight.
std::int32_t time_of_day() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::time_t seconds = now.tv_sec;
    std::tm local{};
    localtime_r(&seconds, &local);
    return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 +
           std::int32_t(now.tv_nsec / 10000000);
}

} // namespace

void expression_unit_startup() {
    g_limits = compute_limits();
    std::int32_t t1 = time_of_day();
    std::int32_t t2 = time_of_day();
    std::int32_t t3 = time_of_day();
    seed_random_from_time(t1, t2, t3);
}

void enter_builtin_names() {
    DisposeCurrentExpression();
    make_symbol_table();
}

void expression_unit_shutdown() {
    DisposeCurrentExpression();
    free_symbol_table();
}

const NumericLimits& numeric_limits() {
    return g_limits;
}

RandomSeeds random_seeds() {
    return g_seeds;
}

void set_random_seeds(RandomSeeds seeds) {
    g_seeds = seeds;
}

void seed_random_from_time(std::int32_t t1, std::int32_t t2, std::int32_t t3) {
    // The absolute value of the most negative count does not exist; it cannot come from a
    // clock, but a caller's count is taken modulo first.
    auto magnitude = [](std::int32_t t) { return std::llabs(std::int64_t(t)); };
    g_seeds.s1 = std::int16_t((magnitude(t1) % 100 + 1) * 300);
    g_seeds.s2 = std::int16_t((magnitude(t2) % 6000 + 1) * 5);
    g_seeds.s3 = std::int16_t(magnitude(t3) % 30000 + 1);
}

} // namespace fenplot::eval
