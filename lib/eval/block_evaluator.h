#pragma once

// Evaluation of one compiled expression at many points at once. The program runs over a
// block of points per instruction, each point (lane) computed with exactly the operations
// of the one-point program; a lane that meets anything but a plain value (an error, a
// variable beyond the bounds) is redone by the one-point program. So the values, the first
// errors and the random generator's steps are those of evaluating point after point.

#include <cstddef>
#include <cstdint>
#include <span>

namespace fenplot::eval {

class CompiledExpression;

// A variable of the expression and its value at each point: the expression was compiled
// to read `reference` (for example &expression_state().x); at point k it reads values[k].
struct BlockVariable {
    double* reference = nullptr;
    const double* values = nullptr;
};

// Points per instruction.
constexpr std::size_t block_lanes = 256;

// Evaluates the expression at points 0 to count - 1 into results[k] and codes[k]: the
// value and 0, or 0 and the code of the point's first error (10400 + n, or 1 when a very
// deep expression found no heap). Variables the list does not name keep the value they
// hold. Afterwards the listed references hold the last point's values, as after a loop of
// one-point evaluations. Does not touch the last-error state. Returns the number of points
// with an error. results and codes must have room for count entries.
std::size_t evaluate_block(const CompiledExpression& expression,
                           std::span<const BlockVariable> variables, std::size_t count,
                           double* results, std::int16_t* codes);

// The block forms of EvaluateAtX, EvaluateAtXY and EvaluateAtXYZ: the current expression
// at the points (x[k], y[k], z[k]). They leave the last-error state as the loop of
// one-point calls would: the code and text of the last point that failed, the flag set
// when the last point failed. Without a current expression every point fails with 10423.
// Return the number of points with an error.
std::size_t EvaluateBlockAtX(const double* x, std::size_t count, double* results,
                             std::int16_t* codes);
std::size_t EvaluateBlockAtXY(const double* x, const double* y, std::size_t count, double* results,
                              std::int16_t* codes);
std::size_t EvaluateBlockAtXYZ(const double* x, const double* y, const double* z, std::size_t count,
                               double* results, std::int16_t* codes);

// Leaves the last-error state as a loop of one-point evaluations that met these codes
// would have left it (see above); nothing when count is 0.
void record_block_codes(const std::int16_t* codes, std::size_t count);

// How many lanes the block runner takes at a time: the widest the processor has (AVX-512,
// AVX2, SSE2), or for tests that check that every width gives the same bits, one of them
// (a width the processor lacks falls back to the next narrower one).
enum class BlockWidth { Automatic, Two, Four, Eight };
void set_block_width(BlockWidth width);

} // namespace fenplot::eval
