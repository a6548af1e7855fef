#include "eval/block_evaluator.h"

#include "core/assertion.h"
#include "core/last_error.h"
#include "eval/compiled_expression.h"
#include "eval/compiler.h"
#include "eval/expression.h"
#include "eval/expression_math.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace fenplot::eval {

namespace {

constexpr std::size_t L = block_lanes;

std::int16_t code_of(int error) {
    return std::int16_t(expression_error_base + error);
}

// One point by the one-point program, exceptions turned into the heap-shortage code.
double evaluate_one(const CompiledExpression& expression, std::int16_t& code) {
    // -1 stands for no error, since error numbers start at 0.
    int error = -1;
    double value = 0;
    try {
        value = evaluate_program(expression, error);
    } catch (const std::bad_alloc&) {
        // A heap shortage has its own code outside the expression errors, which record_block_codes
        // recognises again.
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

// Writes through the references into the variables that the one-point program reads, so it must
// run before each evaluate_one. When a variable is listed twice, the later entry wins.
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
        // Adds 1 for each point with a nonzero code.
        failed += codes[k] != 0;
    }
    return failed;
}

// How a runner takes a block (the runners' own arguments).
// Whether every variable's lanes of a block lie inside the window.
enum class Lanes : bool { Unknown, InsideWindow };
// Whether the variables' lanes were looked at before a run.
enum class Looked : bool { Before, NotYet };

// The runner at two lanes (SSE2, every x86-64 processor) and, where the processor has
// them, four (AVX2) and eight (AVX-512): the same operations, so the same bits.
namespace lanes2 {
#define FENPLOT_BLOCK_BYTES 16
#include "eval/block_runner.inc"
#undef FENPLOT_BLOCK_BYTES
} // namespace lanes2

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define FENPLOT_BLOCK_WIDE 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace lanes4 {
#define FENPLOT_BLOCK_BYTES 32
#include "eval/block_runner.inc"
#undef FENPLOT_BLOCK_BYTES
} // namespace lanes4
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq")
namespace lanes8 {
#define FENPLOT_BLOCK_BYTES 64
#include "eval/block_runner.inc"
#undef FENPLOT_BLOCK_BYTES
} // namespace lanes8
#pragma GCC pop_options
#endif

bool uses_random(const CompiledExpression& expression) {
    return std::any_of(expression.program.begin(), expression.program.end(),
                       [](const Instruction& i) { return i.op == Op::Rnd; });
}

// The blocks of the points through one runner; lanes it marks are redone point by point.
template <typename Runner>
std::size_t run_blocks(const CompiledExpression& expression,
                       std::span<const BlockVariable> variables, const double* const* sources,
                       double* storage, const double** lanes, std::size_t count, double* results,
                       std::int16_t* codes) {
    const std::size_t slots = expression.variables.size();
    std::size_t failed = 0;
    Runner runner(expression, storage, lanes);
    // The last instruction may write straight into the results when they share no memory
    // with the variables' values.
    auto overlaps = [&](const double* values) {
        return std::less_equal<const double*>()(values, results + count - 1) &&
               std::less_equal<const double*>()(results, values + count - 1);
    };
    bool direct = std::none_of(sources, sources + slots,
                               [&](const double* values) { return values && overlaps(values); });
    bool fixed_inside = true;
    for (std::size_t s = 0; s < slots; ++s) {
        if (sources[s]) continue;
        double v = *expression.variables[s];
        v = std::fabs(v) < numeric_limits().lower ? 0.0 : v;
        runner.broadcast(s, v);
        fixed_inside = fixed_inside && in_window(expression, v);
    }
    // Whole blocks inside the window are taken as such unseen: the run looks at the
    // values as it reads them, and a block that proves otherwise runs again with every
    // value bounded and looked at first.
    std::uint64_t listed = 0;
    for (std::size_t s = 0; s < slots && s < 64; ++s)
        if (sources[s]) listed |= std::uint64_t(1) << s;
    const bool may_speculate = fixed_inside && expression.window_high > 0 && slots <= 64;
    for (std::size_t first = 0; first < count; first += L) {
        std::size_t used = std::min(L, count - first);
        runner.begin_block(used);
        runner.clear_bad();
        double* out = direct && used == L ? results + first : nullptr;
        const double* acc = nullptr;
        if (may_speculate && used == L) {
            for (std::size_t s = 0; s < slots; ++s)
                if (sources[s]) runner.point_at(s, sources[s] + first);
            acc = runner.run(Lanes::InsideWindow, out, Looked::NotYet);
            if (!runner.held(listed)) {
                acc = nullptr;
                runner.clear_bad();
            }
        }
        if (!acc) {
            bool inside = fixed_inside;
            for (std::size_t s = 0; s < slots; ++s)
                if (sources[s]) inside = runner.load_lanes(s, sources[s] + first, used) && inside;
            acc = runner.run(inside ? Lanes::InsideWindow : Lanes::Unknown, out);
        }
        if (!runner.marked()) {
            if (acc != results + first) std::copy_n(acc, used, results + first);
            std::fill_n(codes + first, used, std::int16_t(0));
            continue;
        }
        const std::uint8_t* bad = runner.bad();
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
    return failed;
}

BlockWidth g_width = BlockWidth::Automatic;

// The widest runner the processor has (or the one a test asked for, when it has that).
std::size_t lanes_of_runner() {
#if defined(FENPLOT_BLOCK_WIDE)
    static const bool has4 = __builtin_cpu_supports("avx2");
    static const bool has8 =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
    switch (g_width) {
    case BlockWidth::Two:
        return 2;
    case BlockWidth::Four:
        return has4 ? 4 : 2;
    case BlockWidth::Eight:
        return has8 ? 8 : has4 ? 4 : 2;
    case BlockWidth::Automatic:
        break;
    }
    return has8 ? 8 : has4 ? 4 : 2;
#else
    return 2;
#endif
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
    std::vector<const double*> heap_sources, heap_lanes;
    std::vector<double> heap_storage;
    const double* local_sources[local_rows] = {};
    const double* local_lanes[local_rows] = {};
    alignas(64) double local_storage[local_rows * L];
    const double** sources = local_sources;
    const double** lanes = local_lanes;
    double* storage = local_storage;
    bool by_block = !expression.program.empty() && !uses_random(expression);
    try {
        if (slots > local_rows) {
            heap_sources.assign(slots, nullptr);
            heap_lanes.assign(slots, nullptr);
            sources = heap_sources.data();
            lanes = heap_lanes.data();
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
    switch (lanes_of_runner()) {
#if defined(FENPLOT_BLOCK_WIDE)
    case 8:
        failed = run_blocks<lanes8::BlockRunner>(expression, variables, sources, storage, lanes,
                                                 count, results, codes);
        break;
    case 4:
        failed = run_blocks<lanes4::BlockRunner>(expression, variables, sources, storage, lanes,
                                                 count, results, codes);
        break;
#endif
    default:
        failed = run_blocks<lanes2::BlockRunner>(expression, variables, sources, storage, lanes,
                                                 count, results, codes);
    }
    return finish();
}

void set_block_width(BlockWidth width) {
    g_width = width;
}

void record_block_codes(const std::int16_t* codes, std::size_t count) {
    if (count == 0) return;
    std::size_t k = count;
    while (k > 0 && codes[k - 1] == 0) --k;
    if (k > 0) {
        std::int16_t code = codes[k - 1];
        // The shortage code has no expression error number, so subtracting the base for a message
        // text would give a meaningless index.
        if (code == core::heap_shortage_code) {
            core::RecordHeapShortage();
        } else {
            core::RecordError(code, expression_error_text(code - expression_error_base));
        }
    }
    // Leaves the state as evaluating one point after another would: codes 0, c, 0 record c and
    // then clear the flag, while 0, 0, c record c and leave the flag set. The earlier steps record
    // nothing when all codes are 0.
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
    // Without a failure the loop of one-point evaluations would only have cleared the flag.
    if (failed == 0) {
        core::ClearErrorFlag();
    } else {
        record_block_codes(codes, count);
    }
    return failed;
}

} // namespace

std::size_t EvaluateBlockAtX(const double* x, std::size_t count, double* results,
                             std::int16_t* codes) {
    // The address of the state's x is what links the array to the program's variable. y and z are
    // not listed, so they keep the values they hold in the state at all points.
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
    // An entry the expression does not use costs no lanes, but its variable is still left at the
    // last point.
    const BlockVariable variables[] = {{&state.x, x}, {&state.y, y}, {&state.z, z}};
    return evaluate_current(variables, count, results, codes);
}

} // namespace fenplot::eval
