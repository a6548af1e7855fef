// The range analysis behind the Plain marks. For variables inside a window (each +0, or of
// magnitude from 2^-W to 2^W) it follows what every value of the program can be: +0, or
// of magnitude from 2^lo to 2^hi, of given signs, and a whole multiple of 2^q. An
// arithmetic instruction whose values provably stay within the bounds (and are never -0)
// gives the same bits without its bound test, so the evaluators may leave it out. The
// ranges hold on every path, also after an error (which yields +0), so the values, the
// jumps over dividends and the errors of a plain run are those of the careful one.

#include "eval/compiled_expression.h"
#include "eval/expression_unit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace fenplot::eval {

namespace {

static_assert(3 * op_count <= 256, "handler numbers fit a byte");

// 2^511 <= U < 2^512 and 2^-538 < lower <= 2^-537.
constexpr int highest_plain = 511;
constexpr int lowest_plain = -537;
constexpr int bounded_high = 512;
constexpr int bounded_low = -538;

struct Range {
    bool zero = true; // may be +0 (never -0)
    bool negative = true;
    bool positive = true;
    int lo = bounded_low;     // nonzero magnitudes are at least 2^lo ...
    int hi = bounded_high;    // ... and at most 2^hi
    int q = bounded_low - 52; // every value is a whole multiple of 2^q

    bool nonzero() const { return negative || positive; }
};

// What a bounded value can be: anything within the bounds.
const Range any_bounded{};

Range only_zero() {
    Range r;
    r.negative = r.positive = false;
    r.lo = r.hi = 0;
    r.q = 0;
    return r;
}

// Any double of magnitude at least 2^lo is a whole multiple of 2^(lo - 52).
Range tidy(Range r) {
    if (!r.nonzero()) return only_zero();
    r.q = std::max(r.q, r.lo - 52);
    return r;
}

Range of_constant(double k) {
    if (k == 0) return only_zero();
    Range r;
    r.zero = false;
    r.negative = k < 0;
    r.positive = k > 0;
    r.lo = std::ilogb(k);
    r.hi = r.lo + 1;
    r.q = r.lo - 52;
    return r;
}

Range negated(Range r) {
    std::swap(r.negative, r.positive);
    return r;
}

// The value of a formula before its bound test, and whether it may be -0.
struct Outcome {
    Range range;
    bool negative_zero = false;
};

Outcome sum(const Range& a, const Range& b) {
    if (!a.nonzero()) return {b}; // +0 + b is b
    if (!b.nonzero()) return {a};
    Range r;
    bool cancels = (a.negative && b.positive) || (a.positive && b.negative);
    r.negative = a.negative || b.negative;
    r.positive = a.positive || b.positive;
    r.zero = (a.zero && b.zero) || cancels;
    r.q = std::min(a.q, b.q);
    r.hi = std::max(a.hi, b.hi) + 1;
    r.lo = cancels ? r.q : std::min(a.lo, b.lo);
    return {tidy(r)};
}

Outcome product(const Range& a, const Range& b) {
    bool negative_zero = (a.zero && b.negative) || (b.zero && a.negative);
    if (!a.nonzero() || !b.nonzero()) return {only_zero(), negative_zero};
    Range r;
    r.zero = a.zero || b.zero;
    r.negative = (a.negative && b.positive) || (a.positive && b.negative);
    r.positive = (a.positive && b.positive) || (a.negative && b.negative);
    r.lo = a.lo + b.lo;
    r.hi = a.hi + b.hi;
    r.q = a.q + b.q;
    return {tidy(r), negative_zero};
}

Outcome square(const Range& a) {
    Outcome o = product(a, a);
    o.range.negative = false;
    o.range.positive = a.nonzero();
    o.negative_zero = false;
    return o;
}

// dividend / divisor where the divisor is not 0 (a zero divisor is an error, which gives
// +0).
Outcome quotient(const Range& a, const Range& d) {
    if (!d.nonzero()) return {only_zero()};
    bool negative_zero = a.zero && d.negative;
    Range r;
    if (!a.nonzero()) {
        r = only_zero();
    } else {
        r.zero = a.zero;
        r.negative = (a.negative && d.positive) || (a.positive && d.negative);
        r.positive = (a.positive && d.positive) || (a.negative && d.negative);
        r.lo = a.lo - d.hi;
        r.hi = a.hi - d.lo;
        r.q = bounded_low - 52;
        r = tidy(r);
    }
    r.zero = r.zero || d.zero;
    return {r, negative_zero};
}

bool within(const Range& r) {
    return !r.nonzero() || (r.lo >= lowest_plain && r.hi <= highest_plain);
}

// What the bound test leaves of an outcome: beyond the bounds an error (+0) or a flush.
Range bounded(const Outcome& o) {
    Range r = o.range;
    if (o.negative_zero) r.zero = true;
    if (!r.nonzero()) return r;
    if (r.hi > bounded_high || r.lo < bounded_low) r.zero = true;
    r.hi = std::min(r.hi, bounded_high);
    r.lo = std::max(r.lo, bounded_low);
    if (r.lo > r.hi) return only_zero();
    return tidy(r);
}

Plain plain_of(const Outcome& o) {
    if (!within(o.range)) return Plain::No;
    return o.negative_zero ? Plain::FlushZero : Plain::Exact;
}

// Follows the program with every variable in the window 2^-w ... 2^w (or +0); writes each
// instruction's mark into `marks` and returns how many are plain.
int analyse(const CompiledExpression& expression, int w, std::vector<Plain>& marks) {
    Range variable;
    variable.lo = -w;
    variable.hi = w;
    variable.q = -w - 52;
    const auto& program = expression.program;
    marks.assign(program.size(), Plain::No);
    std::vector<Range> stack;
    Range acc = only_zero();
    int plain = 0;
    auto pop = [&]() {
        Range top = stack.empty() ? any_bounded : stack.back();
        if (!stack.empty()) stack.pop_back();
        return top;
    };
    for (std::size_t i = 0; i < program.size(); ++i) {
        const Instruction& instruction = program[i];
        // A constant -0 is left to the bound tests.
        bool odd_constant = instruction.k == 0 && std::signbit(instruction.k);
        const Range k = of_constant(instruction.k);
        const Range& v = variable;
        const Range a = acc;
        std::optional<Outcome> formula; // set by the arithmetic and the divisions
        switch (instruction.op) {
        case Op::End:
            break;
        case Op::LoadK:
            acc = k;
            break;
        case Op::LoadV:
            acc = v;
            break;
        case Op::Push:
            stack.push_back(acc);
            break;
        case Op::PushLoadK:
            stack.push_back(acc);
            acc = k;
            break;
        case Op::PushLoadV:
            stack.push_back(acc);
            acc = v;
            break;
        case Op::Fail:
            acc = only_zero();
            break;
        case Op::DivZeroPush:
            stack.push_back(acc);
            break;
        case Op::Negate:
            formula = Outcome{negated(a), a.zero};
            break;
        case Op::AddS:
            formula = sum(pop(), a);
            break;
        case Op::AddK:
            formula = sum(a, k);
            break;
        case Op::AddV:
            formula = sum(a, v);
            break;
        case Op::SubS:
            formula = sum(pop(), negated(a));
            break;
        case Op::SubK:
            formula = sum(a, negated(k));
            break;
        case Op::SubV:
            formula = sum(a, negated(v));
            break;
        case Op::RSubK:
            formula = sum(k, negated(a));
            break;
        case Op::RSubV:
            formula = sum(v, negated(a));
            break;
        case Op::MulS:
            formula = product(pop(), a);
            break;
        case Op::MulK:
            formula = product(a, k);
            break;
        case Op::MulV:
            formula = product(a, v);
            break;
        case Op::Square:
            formula = square(a);
            break;
        case Op::SquareV:
            formula = square(v);
            break;
        case Op::PushSquareV:
            stack.push_back(acc);
            formula = square(v);
            break;
        case Op::DivK:
            formula = quotient(a, k);
            break;
        case Op::RDivS:
            formula = quotient(a, pop());
            break;
        case Op::RDivK:
            formula = quotient(k, a);
            break;
        case Op::RDivV:
            formula = quotient(v, a);
            break;
        case Op::KDivV:
            formula = quotient(k, v);
            break;
        case Op::PowS:
            pop();
            acc = any_bounded;
            break;
        case Op::Abs:
            // Never out of bounds, never -0: no bound test in either evaluator.
            acc.positive = acc.nonzero();
            acc.negative = false;
            break;
        default:
            // The powers and the other functions: bounded values of either sign.
            acc = any_bounded;
            break;
        }
        if (!formula) continue;
        Plain mark = odd_constant ? Plain::No : plain_of(*formula);
        marks[i] = mark;
        plain += mark != Plain::No;
        acc = bounded(*formula);
    }
    return plain;
}

bool is_candidate(Op op) {
    switch (op) {
#define FENPLOT_CANDIDATE(name, ...)                                                               \
    case Op::name:                                                                                 \
        return true;
        FENPLOT_ARITHMETIC_OPS(FENPLOT_CANDIDATE)
        FENPLOT_DIVISION_OPS(FENPLOT_CANDIDATE)
#undef FENPLOT_CANDIDATE
    default:
        return false;
    }
}

} // namespace

void find_plain_instructions(CompiledExpression& expression) {
    expression.window_low = 0;
    expression.window_high = 0;
    for (Instruction& instruction : expression.program) {
        instruction.plain = Plain::No;
        instruction.plain_op = std::uint8_t(instruction.op);
    }
    // The widest window that leaves the most instructions plain.
    std::vector<Plain> marks, best;
    int best_plain = 0, best_w = 0;
    int candidates = 0; // the arithmetic and the divisions
    for (const Instruction& instruction : expression.program)
        candidates += is_candidate(instruction.op);
    if (candidates == 0) return;
    for (int w : {256, 128, 64, 32, 16, 8, 4}) {
        int plain = analyse(expression, w, marks);
        if (plain > best_plain) {
            best_plain = plain;
            best_w = w;
            best = marks;
        }
        if (plain == candidates) break; // no narrower window does better
    }
    if (best_plain == 0) return;
    expression.window_low = std::ldexp(1.0, -best_w);
    expression.window_high = std::ldexp(1.0, best_w);
    for (std::size_t i = 0; i < best.size(); ++i) {
        Instruction& instruction = expression.program[i];
        instruction.plain = best[i];
        instruction.plain_op = std::uint8_t(int(instruction.op) + op_count * int(best[i]));
    }
}

} // namespace fenplot::eval
