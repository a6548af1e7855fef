/*
 * Turns a numerics message number into a code and a text in the last-error state. The number is
 * both the offset from the base code and the index into the table, so 13 gives code 20913 and the
 * text at index 13.
 */
#include "numerics/numerics_messages.h"

#include "core/last_error.h"

#include <array>
#include <string>

namespace fenplot::numerics {

namespace {

// The order must follow NumericsMessage. The empty entry 0 only keeps the indices aligned, since m
// = 0 is handled as outside the table.
constexpr std::array<std::string_view, 15> message_texts = {
    "",
    "Error in function evaluation",
    "f(a) and f(b) not of opposite sign",
    "Bad interval: high end <= low end",
    "Spline needs >=3 points",
    "x[i+1] not > x[i] for some i",
    "Must halve interval at least once",
    "Not enough heap space",
    "Tolerance must not be negative",
    "Order must be >= 1",
    "Order must be <= 30",
    "Time Step must be positive",
    "Minimum time step must be positive",
    "Power of 2 must be >= 1",
    "No convergence after 100 iterations.",
};

} // namespace

void RecordNumericsMessage(int m) {
    auto code = std::int16_t(numerics_code_base + m);
    if (m >= 1 && m < int(message_texts.size())) {
        core::RecordError(code, message_texts[std::size_t(m)]);
        return;
    }
    // The stored text is copied first: RecordError would otherwise read the buffer it writes.
    std::string kept(core::error_text());
    core::RecordError(code, kept);
}

} // namespace fenplot::numerics
