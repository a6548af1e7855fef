#include "numerics/romberg.h"

#include "core/heap_routines.h"
#include "core/last_error.h"
#include "numerics/numerics_messages.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace fenplot::numerics {

namespace {

// The table T[0..n] of the heap, freed on every way out.
class RombergTable {
public:
    explicit RombergTable(std::size_t entries)
        : m_entries(entries), m_values(core::NewRealVector(entries)) {}
    ~RombergTable() { core::DisposeRealVector(m_values, m_entries); }
    RombergTable(const RombergTable&) = delete;
    RombergTable& operator=(const RombergTable&) = delete;

    bool ok() const { return m_values != nullptr; }
    double& operator[](std::size_t i) { return m_values[i]; }

private:
    std::size_t m_entries;
    double* m_values;
};

double fail(NumericsMessage message) {
    RecordNumericsMessage(message);
    return 0;
}

// The trapezoidal sum h * sum / 2. Halving the sum first keeps the product finite wherever
// the trapezoid is (it changes no bit elsewhere); an empty interval gives 0, also for sums
// that overflowed.
double trapezoid(double h, double sum) {
    return h == 0 ? 0 : h * (sum / 2);
}

// (k T(j) - T(j-1)) / (k - 1); where k T(j) leaves the doubles, the same in the form
// T(j) + (T(j) - T(j-1)) / (k - 1), so a large but finite integral stays finite.
double extrapolate(double k, double upper, double lower) {
    const double scaled = k * upper;
    if (std::isfinite(scaled)) return (scaled - lower) / (k - 1);
    return upper + (upper - lower) / (k - 1);
}

} // namespace

double romberg(double a, double b, std::int16_t n, RealFunction1 f, double* error_estimate) {
    core::ClearErrorFlag();
    if (n <= 0) return fail(NumericsMessage::HalveOnce);
    // More halvings would take 2^31 calls of f and more.
    if (n > romberg_max_halvings) return fail(NumericsMessage::OrderTooLarge);
    // An infinite or NaN interval has no trapezoidal sums; without this the result is NaN
    // with nothing recorded.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(b - a))
        return fail(NumericsMessage::BadInterval);

    if (error_estimate) *error_estimate = 0;
    double largest = 0;
    double h = b - a;
    bool negate = false;
    if (h <= 0) {
        negate = true;
        h = std::fabs(h);
        double swap = a;
        a = b;
        b = swap;
    }

    RombergTable table(std::size_t(n) + 1);
    if (!table.ok()) return fail(NumericsMessage::HeapSpace);

    double fa = 0;
    double fb = 0;
    if (!call_function(f, a, fa) || !call_function(f, b, fb))
        return fail(NumericsMessage::FunctionEvaluation);
    double sum = fa + fb;
    table[0] = trapezoid(h, sum);
    // Sums beyond the doubles only grow: no finite estimate can come of them.
    if (!std::isfinite(table[0])) return fail(NumericsMessage::BadInterval);

    // Trapezoidal sums with steps h / 2^i; each halving adds the 2^(i-1) new midpoints.
    for (int i = 1; i <= n; ++i) {
        double step = h;
        h = h / 2;
        // The abscissae advance by repeated addition while they stay within [a, b]; the
        // count bounds the loop when rounding or an empty interval stops the abscissae from
        // growing.
        std::uint64_t points = std::uint64_t(1) << (i - 1);
        double x = a + h;
        for (std::uint64_t taken = 0; taken < points && x <= b; ++taken, x = x + step) {
            double y = 0;
            if (!call_function(f, x, y)) return fail(NumericsMessage::FunctionEvaluation);
            if (std::fabs(y) > largest) largest = std::fabs(y);
            sum = sum + 2 * y;
        }
        table[std::size_t(i)] = trapezoid(h, sum);
        if (!std::isfinite(table[std::size_t(i)])) return fail(NumericsMessage::BadInterval);
    }

    // Richardson extrapolation; pass i needs only the entries that reach T[0].
    double previous = table[0];
    for (int i = 1; i <= n; ++i) {
        double k = std::ldexp(1.0, i);
        k = k * k;
        previous = table[0];
        for (int j = 1; j <= n - i + 1; ++j)
            table[std::size_t(j - 1)] =
                extrapolate(k, table[std::size_t(j)], table[std::size_t(j - 1)]);
    }
    double result = table[0];
    // An estimate that left the doubles is no result.
    if (!std::isfinite(result) || !std::isfinite(previous))
        return fail(NumericsMessage::BadInterval);
    if (error_estimate) *error_estimate = 2E-10 * largest + std::fabs(result - previous);
    return negate ? -result : result;
}

} // namespace fenplot::numerics
