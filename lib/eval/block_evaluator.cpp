#include "eval/block_evaluator.h"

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

// The lanes of one block: the accumulator, the saved values, the variables by slot, and
// which lanes must be redone. Every loop runs over all L lanes (a fixed count the compiler
// vectorises); lanes past the last point hold copies of a real point's values.
class BlockRunner {
public:
    BlockRunner(const CompiledExpression& expression, double* storage)
        : m_expression(expression), m_limits(numeric_limits()),
          m_lower_bits(std::bit_cast<std::uint64_t>(m_limits.lower)),
          m_span(std::bit_cast<std::uint64_t>(m_limits.upper) - m_lower_bits), m_vars(storage),
          m_stack(storage + L * expression.variables.size()) {}

    // Lane values of the slot's variable, read and bounded as the one-point program reads
    // them; a lane beyond the bounds is redone (only the node-by-node evaluation places
    // its error right).
    void load_lanes(std::size_t slot, const double* values, std::size_t used) {
        double* lanes = m_vars + slot * L;
        for (std::size_t l = 0; l < L; ++l) {
            double v = values[l < used ? l : used - 1];
            std::uint64_t bits = std::bit_cast<std::uint64_t>(v) & ~(std::uint64_t(1) << 63);
            std::uint64_t upper_bits = m_lower_bits + m_span;
            m_bad[l] |= bits > upper_bits;
            lanes[l] = bits < m_lower_bits || bits > upper_bits ? 0.0 : v;
        }
    }
    void broadcast(std::size_t slot, double value) { std::fill_n(m_vars + slot * L, L, value); }
    void clear_bad() { std::fill_n(m_bad, L, std::uint8_t(0)); }
    const std::uint8_t* bad() const { return m_bad; }
    const double* acc() const { return m_acc; }

    void run();

private:
    const double* var(std::int32_t slot) const { return m_vars + std::size_t(slot) * L; }

    // The bounds of every value that leaves a node: one pass that only looks, and a second
    // one, rarely needed, that zeroes small values and marks the lanes beyond the bounds.
    void bound() {
        bool outside = false;
        for (std::size_t l = 0; l < L; ++l)
            outside |= !math::within_bounds(m_acc[l], m_lower_bits, m_span);
        if (!outside) [[likely]]
            return;
        for (std::size_t l = 0; l < L; ++l) {
            if (math::within_bounds(m_acc[l], m_lower_bits, m_span)) continue;
            if (!(std::fabs(m_acc[l]) < m_limits.lower)) m_bad[l] = 1;
            m_acc[l] = 0;
        }
    }

    template <typename F>
    void each(F f) {
        for (std::size_t l = 0; l < L; ++l) m_acc[l] = f(l);
        bound();
    }

    // A node that may raise an error: lanes that raise are marked.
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
        for (std::size_t l = 0; l < L; ++l) {
            bool zero = divisor[l] == 0;
            m_bad[l] |= zero;
            safe[l] = zero ? 1.0 : divisor[l];
        }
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
    const std::uint64_t m_lower_bits;
    const std::uint64_t m_span;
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
        case Op::Negate:
            each([&](std::size_t l) { return -acc[l]; });
            break;
        case Op::AddS: {
            const double* s = pop();
            each([&](std::size_t l) { return s[l] + acc[l]; });
            break;
        }
        case Op::AddK:
            each([&](std::size_t l) { return acc[l] + k; });
            break;
        case Op::AddV: {
            const double* v = var(ip->index);
            each([&](std::size_t l) { return acc[l] + v[l]; });
            break;
        }
        case Op::SubS: {
            const double* s = pop();
            each([&](std::size_t l) { return s[l] - acc[l]; });
            break;
        }
        case Op::SubK:
            each([&](std::size_t l) { return acc[l] - k; });
            break;
        case Op::SubV: {
            const double* v = var(ip->index);
            each([&](std::size_t l) { return acc[l] - v[l]; });
            break;
        }
        case Op::RSubK:
            each([&](std::size_t l) { return k - acc[l]; });
            break;
        case Op::RSubV: {
            const double* v = var(ip->index);
            each([&](std::size_t l) { return v[l] - acc[l]; });
            break;
        }
        case Op::MulS: {
            const double* s = pop();
            each([&](std::size_t l) { return s[l] * acc[l]; });
            break;
        }
        case Op::MulK:
            each([&](std::size_t l) { return acc[l] * k; });
            break;
        case Op::MulV: {
            const double* v = var(ip->index);
            each([&](std::size_t l) { return acc[l] * v[l]; });
            break;
        }
        case Op::DivK:
            each([&](std::size_t l) { return acc[l] / k; });
            break;
        case Op::RDivK:
            mark_zero(acc, safe);
            each([&](std::size_t l) { return k / safe[l]; });
            break;
        case Op::RDivV: {
            const double* v = var(ip->index);
            mark_zero(acc, safe);
            each([&](std::size_t l) { return v[l] / safe[l]; });
            break;
        }
        case Op::RDivS: {
            // The divisor was checked when it was saved.
            const double* s = pop();
            each([&](std::size_t l) { return acc[l] / s[l]; });
            break;
        }
        case Op::DivZeroPush:
            // The one-point program skips the dividend of a zero divisor; here its lanes
            // are marked and the dividend is computed for every lane.
            mark_zero(acc, push());
            break;
        case Op::KDivV:
            mark_zero(var(ip->index), safe);
            each([&](std::size_t l) { return k / safe[l]; });
            break;
        case Op::Square:
            each([&](std::size_t l) { return acc[l] * acc[l]; });
            break;
        case Op::SquareV: {
            const double* v = var(ip->index);
            each([&](std::size_t l) { return v[l] * v[l]; });
            break;
        }
        case Op::PushSquareV: {
            std::copy_n(acc, L, push());
            const double* v = var(ip->index);
            each([&](std::size_t l) { return v[l] * v[l]; });
            break;
        }
        case Op::PowS: {
            const double* s = pop();
            each_checked([&](double v, std::size_t l, int& error) {
                return math::power(s[l], v, m_limits, error);
            });
            break;
        }
        case Op::PowK:
            each_checked([&](double v, std::size_t, int& error) {
                return math::power(v, k, m_limits, error);
            });
            break;
        case Op::RPowK:
            each_checked([&](double v, std::size_t, int& error) {
                return math::power(k, v, m_limits, error);
            });
            break;
        case Op::Sin:
            each([&](std::size_t l) { return std::sin(acc[l]); });
            break;
        case Op::Cos:
            each([&](std::size_t l) { return std::cos(acc[l]); });
            break;
        case Op::Abs:
            for (std::size_t l = 0; l < L; ++l) acc[l] = std::fabs(acc[l]);
            break;
        case Op::Exp:
            function(FunctionCode::Exp);
            break;
        case Op::Log:
            function(FunctionCode::Log);
            break;
        case Op::Ln:
            function(FunctionCode::Ln);
            break;
        case Op::Sqrt:
            function(FunctionCode::Sqrt);
            break;
        case Op::Tan:
            function(FunctionCode::Tan);
            break;
        case Op::Atan:
            function(FunctionCode::Atan);
            break;
        case Op::Acos:
            function(FunctionCode::Acos);
            break;
        case Op::Asin:
            function(FunctionCode::Asin);
            break;
        case Op::Cosh:
            function(FunctionCode::Cosh);
            break;
        case Op::Sinh:
            function(FunctionCode::Sinh);
            break;
        case Op::Tanh:
            function(FunctionCode::Tanh);
            break;
        case Op::FnH:
            function(FunctionCode::FnH);
            break;
        case Op::Rnd:
            // Programs with rnd run point by point (the generator's steps follow the
            // points); mark the lanes so that they are redone should one arrive here.
            std::fill_n(m_bad, L, std::uint8_t(1));
            break;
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
    std::size_t failed = 0;
    auto finish = [&]() {
        set_point(variables, count - 1);
        return failed;
    };
    // Where each of the program's variables comes from: a list entry, or (not listed) the
    // value it holds, the same at every point.
    const std::size_t slots = expression.variables.size();
    const std::uint64_t upper_bits = std::bit_cast<std::uint64_t>(numeric_limits().upper);
    std::vector<const double*> sources;
    std::vector<double> storage;
    bool by_block = !expression.program.empty() && !uses_random(expression);
    try {
        sources.assign(slots, nullptr);
        for (std::size_t s = 0; s < slots && by_block; ++s) {
            for (const BlockVariable& variable : variables)
                if (variable.reference == expression.variables[s]) sources[s] = variable.values;
            if (!sources[s]) {
                // A fixed value beyond the bounds fails or takes the node-by-node path at
                // every point.
                by_block = math::within_bounds(*expression.variables[s], 0, upper_bits);
            }
        }
        if (by_block) storage.resize(L * (slots + std::size_t(expression.stack_depth)));
    } catch (const std::bad_alloc&) {
        by_block = false;
    }
    if (!by_block) {
        failed = evaluate_point_by_point(expression, variables, 0, count, results, codes);
        return finish();
    }
    BlockRunner runner(expression, storage.data());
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
