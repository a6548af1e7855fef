#include "eval/block_evaluator.h"

#include "core/assertion.h"
#include "core/last_error.h"
#include "eval/compiled_expression.h"
#include "eval/compiler.h"
#include "eval/expression.h"
#include "eval/expression_math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace fenplot::eval {

namespace {

constexpr std::size_t L = block_lanes;

std::int16_t code_of(int error) {
    return std::int16_t(expression_error_base + error);
}

// One point by the one-point program, exceptions turned into the heap-shortage code.
double evaluate_one(const CompiledExpression& expression, std::int16_t& code) {
    int error = -1;
    double value = 0;
    try {
        value = evaluate_program(expression, error);
    } catch (const std::bad_alloc&) {
        code = core::heap_shortage_code;
        return 0;
    }
    if (error >= 0) {
        code = code_of(error);
        return 0;
    }
    code = 0;
    return value;
}

void set_point(std::span<const BlockVariable> variables, std::size_t k) {
    for (const BlockVariable& variable : variables) *variable.reference = variable.values[k];
}

std::size_t evaluate_point_by_point(const CompiledExpression& expression,
                                    std::span<const BlockVariable> variables, std::size_t first,
                                    std::size_t count, double* results, std::int16_t* codes) {
    std::size_t failed = 0;
    for (std::size_t k = first; k < first + count; ++k) {
        set_point(variables, k);
        results[k] = evaluate_one(expression, codes[k]);
        failed += codes[k] != 0;
    }
    return failed;
}

// Two lanes at a time in the compiler's vector types: element by element the same IEEE
// operations as on doubles, so the same bits. Unaligned and free to alias the doubles.
using Vec = double __attribute__((vector_size(16), aligned(8), may_alias));
using Mask = std::int64_t __attribute__((vector_size(16), aligned(8), may_alias));
constexpr std::size_t W = 2;
static_assert(L % W == 0);

inline Vec load(const double* p) {
    return *reinterpret_cast<const Vec*>(p);
}
inline void store(double* p, Vec v) {
    *reinterpret_cast<Vec*>(p) = v;
}
inline Vec broadcast_of(double v) {
    return Vec{} + v;
}
inline bool any(Mask m) {
    return (m[0] | m[1]) != 0;
}

// The lanes of one block: the accumulator, the saved values, the variables by slot, and
// which lanes must be redone. Every loop runs over all L lanes; lanes past the last point
// hold copies of a real point's values.
class BlockRunner {
public:
    BlockRunner(const CompiledExpression& expression, double* storage)
        : m_expression(expression), m_limits(numeric_limits()),
          m_lower(broadcast_of(m_limits.lower)), m_upper(broadcast_of(m_limits.upper)),
          m_vars(storage), m_stack(storage + L * expression.variables.size()) {}

    // Lane values of the slot's variable, read and bounded as the one-point program reads
    // them: below the lower bound 0; a lane beyond the bounds is redone (only the
    // node-by-node evaluation places its error right).
    void load_lanes(std::size_t slot, const double* values, std::size_t used) {
        double* lanes = m_vars + slot * L;
        std::copy_n(values, used, lanes);
        std::fill(lanes + used, lanes + L, values[used - 1]);
        Mask outside{};
        for (std::size_t l = 0; l < L; l += W) {
            Vec v = load(lanes + l);
            Vec a = magnitude(v);
            Mask keep = (a >= m_lower) & (a <= m_upper);
            outside |= ~(a <= m_upper);
            store(lanes + l, Vec(Mask(v) & keep));
        }
        if (!any(outside)) [[likely]]
            return;
        for (std::size_t l = 0; l < used; ++l)
            if (!(std::fabs(values[l]) <= m_limits.upper)) m_bad[l] = 1;
    }
    void broadcast(std::size_t slot, double value) { std::fill_n(m_vars + slot * L, L, value); }
    void clear_bad() { std::fill_n(m_bad, L, std::uint8_t(0)); }
    const std::uint8_t* bad() const { return m_bad; }
    const double* acc() const { return m_acc; }

    void run();

private:
    const double* var(std::int32_t slot) const { return m_vars + std::size_t(slot) * L; }

    static Vec magnitude(Vec v) { return Vec(Mask(v) & std::int64_t(0x7FFFFFFFFFFFFFFF)); }

    // The bounds of every value that leaves a node: magnitudes below the lower bound
    // (also -0) become 0 here; beyond U (or NaN) is an error, and `out` marks those lanes
    // for fix_bounds.
    Vec bounded(Vec v, Mask& out) const {
        Vec a = magnitude(v);
        out |= ~(a <= m_upper);
        return Vec(Mask(v) & ~Mask(a < m_lower));
    }
    void bound() {
        Mask out{};
        for (std::size_t l = 0; l < L; l += W) store(m_acc + l, bounded(load(m_acc + l), out));
        if (any(out)) [[unlikely]]
            fix_bounds();
    }
    [[gnu::noinline]] void fix_bounds() {
        for (std::size_t l = 0; l < L; ++l) {
            if (std::fabs(m_acc[l]) <= m_limits.upper) continue;
            m_bad[l] = 1;
            m_acc[l] = 0;
        }
    }

    // acc = f(l) for each group of W lanes, bounded.
    template <typename F>
    void each(F f) {
        Mask out{};
        for (std::size_t l = 0; l < L; l += W) store(m_acc + l, bounded(f(l), out));
        if (any(out)) [[unlikely]]
            fix_bounds();
    }

    // A node that may raise an error, lane by lane: lanes that raise are marked.
    template <typename F>
    void each_checked(F f) {
        for (std::size_t l = 0; l < L; ++l) {
            int error = -1;
            m_acc[l] = f(m_acc[l], l, error);
            if (error >= 0) m_bad[l] = 1;
        }
        bound();
    }

    void function(FunctionCode code) {
        each_checked([&](double v, std::size_t, int& error) {
            return math::apply_function(code, v, m_limits, error);
        });
    }

    // A divisor of 0 marks its lane; a 1 stands in for it so that no lane divides by 0.
    void mark_zero(const double* divisor, double* safe) {
        Mask zeros{};
        const Vec one = broadcast_of(1.0);
        for (std::size_t l = 0; l < L; l += W) {
            Vec d = load(divisor + l);
            Mask zero = d == 0.0;
            zeros |= zero;
            store(safe + l, Vec((Mask(d) & ~zero) | (Mask(one) & zero)));
        }
        if (!any(zeros)) [[likely]]
            return;
        for (std::size_t l = 0; l < L; ++l)
            if (divisor[l] == 0) m_bad[l] = 1;
    }

    double* push() {
        double* top = m_sp;
        m_sp += L;
        return top;
    }
    const double* pop() {
        m_sp -= L;
        return m_sp;
    }

    const CompiledExpression& m_expression;
    const NumericLimits& m_limits;
    const Vec m_lower;
    const Vec m_upper;
    double* m_vars;
    double* m_stack;
    double* m_sp = nullptr;
    alignas(64) double m_acc[L];
    alignas(64) double m_safe[L];
    alignas(64) std::uint8_t m_bad[L];
};

void BlockRunner::run() {
    m_sp = m_stack;
    const Instruction* ip = m_expression.program.data();
    double* acc = m_acc;
    double* safe = m_safe;
    for (;; ++ip) {
        const double k = ip->k;
        const Vec kv = broadcast_of(k);
        switch (ip->op) {
        case Op::End:
            return;
        case Op::LoadK:
            std::fill_n(acc, L, k);
            break;
        case Op::LoadV:
            std::copy_n(var(ip->index), L, acc);
            break;
        case Op::Push:
            std::copy_n(acc, L, push());
            break;
        case Op::PushLoadK:
            std::copy_n(acc, L, push());
            std::fill_n(acc, L, k);
            break;
        case Op::PushLoadV:
            std::copy_n(acc, L, push());
            std::copy_n(var(ip->index), L, acc);
            break;
        case Op::Fail:
            std::fill_n(m_bad, L, std::uint8_t(1));
            std::fill_n(acc, L, 0.0);
            break;
        case Op::DivZeroPush:
            // The one-point program skips the dividend of a zero divisor; here its lanes
            // are marked and the dividend is computed for every lane.
            mark_zero(acc, push());
            break;
            // The operations of the tables (eval/compiled_expression.h). The lanes of an
            // operand: a, k, v and s as vectors of W lanes at lane l, or as one lane's double.
#define FENPLOT_BLOCK_Acc
#define FENPLOT_BLOCK_Var const double* v_lanes = var(ip->index);
#define FENPLOT_BLOCK_Pop const double* s_lanes = pop();
#define FENPLOT_BLOCK_PushVar                                                                      \
    std::copy_n(acc, L, push());                                                                   \
    const double* v_lanes = var(ip->index);
#define FENPLOT_LANES_Acc [[maybe_unused]] const Vec v{}, s{};
#define FENPLOT_LANES_Var [[maybe_unused]] const Vec v = load(v_lanes + l), s{};
#define FENPLOT_LANES_Pop [[maybe_unused]] const Vec v{}, s = load(s_lanes + l);
#define FENPLOT_LANES_PushVar FENPLOT_LANES_Var
#define FENPLOT_LANES(operands)                                                                    \
    [[maybe_unused]] const Vec a = load(acc + l);                                                  \
    [[maybe_unused]] const Vec k = kv;                                                             \
    FENPLOT_LANES_##operands
#define FENPLOT_LANE_Acc [[maybe_unused]] const double v = 0, s = 0;
#define FENPLOT_LANE_Var [[maybe_unused]] const double v = v_lanes[l], s = 0;
#define FENPLOT_LANE_Pop [[maybe_unused]] const double v = 0, s = s_lanes[l];
#define FENPLOT_LANE_PushVar FENPLOT_LANE_Var
#define FENPLOT_DIVISOR_a acc
#define FENPLOT_DIVISOR_v v_lanes
#define FENPLOT_ARITHMETIC(name, operands, formula)                                                \
    case Op::name: {                                                                               \
        FENPLOT_BLOCK_##operands each([&](std::size_t l) {                                         \
            FENPLOT_LANES(operands)                                                                \
            return formula;                                                                        \
        });                                                                                        \
        break;                                                                                     \
    }
            // A zero divisor marks its lane; the lanes divide by `safe`, where a 1 stands in
            // for a 0.
#define FENPLOT_DIVISION(name, operands, dividend, divisor)                                        \
    case Op::name: {                                                                               \
        FENPLOT_BLOCK_##operands mark_zero(FENPLOT_DIVISOR_##divisor, safe);                       \
        each([&](std::size_t l) {                                                                  \
            FENPLOT_LANES(operands)                                                                \
            return dividend / load(safe + l);                                                      \
        });                                                                                        \
        break;                                                                                     \
    }
#define FENPLOT_POWER(name, operands, base, exponent)                                              \
    case Op::name: {                                                                               \
        FENPLOT_BLOCK_##operands each_checked(                                                     \
            [&](double a, [[maybe_unused]] std::size_t l, int& error) {                            \
                FENPLOT_LANE_##operands return math::power(base, exponent, m_limits, error);       \
            });                                                                                    \
        break;                                                                                     \
    }
#define FENPLOT_FUNCTION_Checked(name) function(FunctionCode::name);
#define FENPLOT_FUNCTION_Plain(name)                                                               \
    for (std::size_t l = 0; l < L; ++l) acc[l] = math::plain_function<FunctionCode::name>(acc[l]); \
    bound();
#define FENPLOT_FUNCTION_Magnitude(name)                                                           \
    for (std::size_t l = 0; l < L; ++l) acc[l] = math::plain_function<FunctionCode::name>(acc[l]);
            // Programs with rnd run point by point (the generator's steps follow the points);
            // the lanes are marked so that they are redone should one arrive here.
#define FENPLOT_FUNCTION_Random(name) std::fill_n(m_bad, L, std::uint8_t(1));
#define FENPLOT_FUNCTION(name, how)                                                                \
    case Op::name:                                                                                 \
        FENPLOT_FUNCTION_##how(name) break;
            FENPLOT_ARITHMETIC_OPS(FENPLOT_ARITHMETIC)
            FENPLOT_DIVISION_OPS(FENPLOT_DIVISION)
            FENPLOT_POWER_OPS(FENPLOT_POWER)
            FENPLOT_FUNCTION_OPS(FENPLOT_FUNCTION)
#undef FENPLOT_FUNCTION
#undef FENPLOT_FUNCTION_Random
#undef FENPLOT_FUNCTION_Magnitude
#undef FENPLOT_FUNCTION_Plain
#undef FENPLOT_FUNCTION_Checked
#undef FENPLOT_POWER
#undef FENPLOT_DIVISION
#undef FENPLOT_ARITHMETIC
#undef FENPLOT_DIVISOR_v
#undef FENPLOT_DIVISOR_a
#undef FENPLOT_LANE_PushVar
#undef FENPLOT_LANE_Pop
#undef FENPLOT_LANE_Var
#undef FENPLOT_LANE_Acc
#undef FENPLOT_LANES
#undef FENPLOT_LANES_PushVar
#undef FENPLOT_LANES_Pop
#undef FENPLOT_LANES_Var
#undef FENPLOT_LANES_Acc
#undef FENPLOT_BLOCK_PushVar
#undef FENPLOT_BLOCK_Pop
#undef FENPLOT_BLOCK_Var
#undef FENPLOT_BLOCK_Acc
        }
    }
}

bool uses_random(const CompiledExpression& expression) {
    return std::any_of(expression.program.begin(), expression.program.end(),
                       [](const Instruction& i) { return i.op == Op::Rnd; });
}

} // namespace

std::size_t evaluate_block(const CompiledExpression& expression,
                           std::span<const BlockVariable> variables, std::size_t count,
                           double* results, std::int16_t* codes) {
    if (count == 0) return 0;
    FENPLOT_ASSERT(results && codes);
    for (const BlockVariable& variable : variables)
        FENPLOT_ASSERT(variable.reference && variable.values);
    std::size_t failed = 0;
    auto finish = [&]() {
        set_point(variables, count - 1);
        return failed;
    };
    // Where each of the program's variables comes from: a list entry, or (not listed) the
    // value it holds, the same at every point.
    const std::size_t slots = expression.variables.size();
    const std::uint64_t upper_bits = std::bit_cast<std::uint64_t>(numeric_limits().upper);
    // Small programs keep their lanes on the machine stack, larger ones on the heap.
    constexpr std::size_t local_rows = 8;
    const std::size_t rows = slots + std::size_t(expression.stack_depth);
    std::vector<const double*> heap_sources;
    std::vector<double> heap_storage;
    const double* local_sources[local_rows] = {};
    alignas(64) double local_storage[local_rows * L];
    const double** sources = local_sources;
    double* storage = local_storage;
    bool by_block = !expression.program.empty() && !uses_random(expression);
    try {
        if (slots > local_rows) {
            heap_sources.assign(slots, nullptr);
            sources = heap_sources.data();
        }
        for (std::size_t s = 0; s < slots && by_block; ++s) {
            for (const BlockVariable& variable : variables)
                if (variable.reference == expression.variables[s]) sources[s] = variable.values;
            if (!sources[s]) {
                // A fixed value beyond the bounds fails or takes the node-by-node path at
                // every point.
                by_block = math::within_bounds(*expression.variables[s], 0, upper_bits);
            }
        }
        if (by_block && rows > local_rows) {
            heap_storage.resize(L * rows);
            storage = heap_storage.data();
        }
    } catch (const std::bad_alloc&) {
        by_block = false;
    }
    if (!by_block) {
        failed = evaluate_point_by_point(expression, variables, 0, count, results, codes);
        return finish();
    }
    BlockRunner runner(expression, storage);
    for (std::size_t s = 0; s < slots; ++s) {
        if (sources[s]) continue;
        double v = *expression.variables[s];
        runner.broadcast(s, std::fabs(v) < numeric_limits().lower ? 0.0 : v);
    }
    for (std::size_t first = 0; first < count; first += L) {
        std::size_t used = std::min(L, count - first);
        runner.clear_bad();
        for (std::size_t s = 0; s < slots; ++s)
            if (sources[s]) runner.load_lanes(s, sources[s] + first, used);
        runner.run();
        const std::uint8_t* bad = runner.bad();
        const double* acc = runner.acc();
        for (std::size_t l = 0; l < used; ++l) {
            std::size_t k = first + l;
            if (!bad[l]) {
                results[k] = acc[l];
                codes[k] = 0;
                continue;
            }
            set_point(variables, k);
            results[k] = evaluate_one(expression, codes[k]);
            failed += codes[k] != 0;
        }
    }
    return finish();
}

void record_block_codes(const std::int16_t* codes, std::size_t count) {
    if (count == 0) return;
    std::size_t k = count;
    while (k > 0 && codes[k - 1] == 0) --k;
    if (k > 0) {
        std::int16_t code = codes[k - 1];
        if (code == core::heap_shortage_code) {
            core::RecordHeapShortage();
        } else {
            core::RecordError(code, expression_error_text(code - expression_error_base));
        }
    }
    if (codes[count - 1] == 0) core::ClearErrorFlag();
}

namespace {

std::size_t evaluate_current(std::span<const BlockVariable> variables, std::size_t count,
                             double* results, std::int16_t* codes) {
    if (count == 0) return 0;
    const CompiledExpression* expression = current_expression();
    std::size_t failed = count;
    if (expression) {
        failed = evaluate_block(*expression, variables, count, results, codes);
    } else {
        set_point(variables, count - 1);
        std::fill_n(results, count, 0.0);
        std::fill_n(codes, count, code_of(int(ExpressionError::Unknown)));
    }
    record_block_codes(codes, count);
    return failed;
}

} // namespace

std::size_t EvaluateBlockAtX(const double* x, std::size_t count, double* results,
                             std::int16_t* codes) {
    const BlockVariable variables[] = {{&expression_state().x, x}};
    return evaluate_current(variables, count, results, codes);
}

std::size_t EvaluateBlockAtXY(const double* x, const double* y, std::size_t count, double* results,
                              std::int16_t* codes) {
    ExpressionState& state = expression_state();
    const BlockVariable variables[] = {{&state.x, x}, {&state.y, y}};
    return evaluate_current(variables, count, results, codes);
}

std::size_t EvaluateBlockAtXYZ(const double* x, const double* y, const double* z, std::size_t count,
                               double* results, std::int16_t* codes) {
    ExpressionState& state = expression_state();
    const BlockVariable variables[] = {{&state.x, x}, {&state.y, y}, {&state.z, z}};
    return evaluate_current(variables, count, results, codes);
}

} // namespace fenplot::eval
