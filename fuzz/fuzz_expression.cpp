// Compiles arbitrary texts with and without variables and parameters, evaluates each at a
// few points and checks that the compiled program and the node-by-node evaluation agree
// bit for bit: value, first error and the random generator's state afterwards; and that
// the block evaluator gives, point for point, what the program gives point by point.

#include "core/heap_routines.h"
#include "core/last_error.h"
#include "core/parameter_list.h"
#include "eval/block_evaluator.h"
#include "eval/compiled_expression.h"
#include "eval/compiler.h"
#include "eval/expression.h"
#include "eval/expression_unit.h"
#include "eval/symbol_table.h"
#include "eval/text_pieces.h"

#include <fenwin/heap.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace fenplot;

namespace {

// Values that reach every branch of the bounds: zero, signs, below the lower bound,
// beyond U, infinities and NaN.
const double special_values[] = {0.0,
                                 -0.0,
                                 1.0,
                                 -1.0,
                                 2.0,
                                 0.5,
                                 3.0,
                                 -8.0,
                                 1e-170,
                                 -1e-170,
                                 1e150,
                                 1e160,
                                 -1e160,
                                 1e300,
                                 355.0,
                                 -400.0,
                                 32766.0,
                                 0.49,
                                 1e-12,
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(),
                                 6.0,
                                 1e154,
                                 40000.0,
                                 3.141592653589793};

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void check_agreement(const eval::CompiledExpression& compiled) {
    const eval::RandomSeeds seeds = eval::random_seeds();
    int program_error = -1;
    double program_value = eval::evaluate_program(compiled, program_error);
    const eval::RandomSeeds after_program = eval::random_seeds();
    eval::set_random_seeds(seeds);
    int node_error = -1;
    double node_value = eval::evaluate_nodes(compiled, node_error);
    const eval::RandomSeeds after_nodes = eval::random_seeds();
    bool values_agree = same_bits(program_value, node_value) || program_error >= 0;
    if (program_error != node_error || !values_agree || after_program.s1 != after_nodes.s1 ||
        after_program.s2 != after_nodes.s2 || after_program.s3 != after_nodes.s3) {
        std::fprintf(stderr, "program %.17g error %d, nodes %.17g error %d\n", program_value,
                     program_error, node_value, node_error);
        std::abort();
    }
}

// Points from the input's bytes (x from one, y from the next), more than one block of them,
// evaluated by blocks and point by point from the same seeds.
void check_blocks(const eval::CompiledExpression& compiled, const std::uint8_t* data,
                  std::size_t size) {
    const std::size_t count = eval::block_lanes + 1 + data[0] % eval::block_lanes;
    std::vector<double> x(count), y(count);
    for (std::size_t k = 0; k < count; ++k) {
        auto value = [&](std::size_t at) {
            std::uint8_t byte = data[at % size];
            if (byte >= 128) return (byte - 192) / 7.0;
            return special_values[byte % std::size(special_values)];
        };
        x[k] = value(2 * k + 1);
        y[k] = value(2 * k + 2);
    }
    eval::ExpressionState& state = eval::expression_state();
    state.z = x[count / 2];
    const eval::RandomSeeds seeds = eval::random_seeds();
    std::vector<double> values(count);
    std::vector<std::int16_t> codes(count);
    const eval::BlockVariable variables[] = {{&state.x, x.data()}, {&state.y, y.data()}};
    eval::evaluate_block(compiled, variables, count, values.data(), codes.data());
    const eval::RandomSeeds after_blocks = eval::random_seeds();
    eval::set_random_seeds(seeds);
    for (std::size_t k = 0; k < count; ++k) {
        state.x = x[k];
        state.y = y[k];
        int error = -1;
        double value = eval::evaluate_program(compiled, error);
        std::int16_t code = error >= 0 ? std::int16_t(eval::expression_error_base + error) : 0;
        if (error >= 0) value = 0;
        if (code != codes[k] || !same_bits(value, values[k])) {
            std::fprintf(stderr, "point %zu: blocks %.17g code %d, program %.17g code %d\n", k,
                         values[k], codes[k], value, code);
            std::abort();
        }
    }
    const eval::RandomSeeds after_points = eval::random_seeds();
    if (after_blocks.s1 != after_points.s1 || after_blocks.s2 != after_points.s2 ||
        after_blocks.s3 != after_points.s3)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eval::expression_unit_startup();
    eval::enter_builtin_names();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    // Byte 0: which names exist; bytes 1..3: the values of x, y and z.
    std::uint8_t flags = data[0];
    double values[3];
    for (int i = 0; i < 3; ++i) {
        values[i] = special_values[data[1 + i] % std::size(special_values)];
        if (data[1 + i] >= 128) values[i] = (data[1 + i] - 192) / 7.0;
    }
    std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    std::size_t zero = text.find('\0');
    std::string terminated = text.substr(0, zero);

    eval::ParameterList parameters;
    if (flags & 8) {
        parameters.add("a", 2.5);
        parameters.add("big", 1e200);
        parameters.add("tiny", 1e-170);
        parameters.add("nan", std::numeric_limits<double>::quiet_NaN());
    }
    if (flags & 64) parameters.add("pi", 3); // clashes with the built-in

    core::ClearError();
    eval::OwnedExpression compiled =
        eval::CompileForVariables(&parameters, terminated.c_str(), (flags & 1) ? "x" : "",
                                  (flags & 2) ? "y" : "", (flags & 4) ? "Zed" : "");
    if (compiled) {
        eval::ExpressionState& state = eval::expression_state();
        for (int round = 0; round < 3; ++round) {
            state.x = values[round % 3];
            state.y = values[(round + 1) % 3];
            state.z = values[(round + 2) % 3];
            check_agreement(*compiled);
        }
        check_blocks(*compiled, data, size);
        // The public evaluation clears and sets the last-error state.
        double value = eval::EvaluateExpression(compiled.get());
        if (core::error_flag() && value != 0) std::abort();
        compiled.reset();
    } else if (!core::error_flag()) {
        std::abort(); // a failed compilation always says why
    }

    // The whole input, zeros included, as one length-prefixed text.
    if (flags & 16) {
        core::PString piece = core::PString::from(text);
        eval::OwnedExpression one = eval::CompileText(piece);
        if (one) check_agreement(*one);
        one.reset();
    }
    // Heap shortage somewhere in the middle of a compilation leaks nothing.
    if (flags & 32) {
        eval::ResetSymbols();
        std::size_t blocks = fenwin::heap::live_blocks();
        fenwin::heap::fail_nth_allocation(1 + data[1] % 8);
        eval::OwnedExpression starved =
            eval::CompileForVariables(&parameters, terminated.c_str(), "x", "", "");
        fenwin::heap::reset_limits();
        starved.reset();
        eval::ResetSymbols();
        if (fenwin::heap::live_blocks() != blocks) std::abort();
    }
    eval::ResetSymbols();
    return 0;
}
