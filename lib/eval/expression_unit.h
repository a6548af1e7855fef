#pragma once

// Start-up and shut-down of the expression unit, its numeric limits and its random
// generator. The library start-up calls expression_unit_startup() early (after the utility
// unit) and enter_builtin_names() last; the exit procedure calls expression_unit_shutdown().

#include <cstdint>

namespace fenplot::eval {

// Computes the numeric limits and seeds the random generator from the time of day.
void expression_unit_startup();
// Makes the symbol table with the built-in names and takes the built-in mark; sets the
// current expression to none. Running it again starts the table afresh.
void enter_builtin_names();
// Disposes the current expression and frees the symbol table.
void expression_unit_shutdown();

// Bounds that keep every value of an evaluation inside the range of a double.
struct NumericLimits {
    double upper;     // U = sqrt(1.7E308): no value may exceed it in magnitude
    double lower;     // sqrt(5.0E-324): smaller magnitudes become 0
    double exponent;  // L = ln U: the largest argument of exp
    long double ln10; // ln 10 for log to base 10, in extended precision so log(100) is 2
};
// Set by expression_unit_startup(); read through numeric_limits().
extern NumericLimits g_numeric_limits;
inline const NumericLimits& numeric_limits() {
    return g_numeric_limits;
}

// The three 16-bit seeds of the Wichmann-Hill generator behind rnd.
struct RandomSeeds {
    std::int16_t s1;
    std::int16_t s2;
    std::int16_t s3;
};
RandomSeeds random_seeds();
void set_random_seeds(RandomSeeds seeds);
// Seeds the generator from a time-of-day count t (hundredths of a second since midnight).
void seed_random_from_time(std::int32_t t1, std::int32_t t2, std::int32_t t3);

} // namespace fenplot::eval
