#pragma once

// Shared set-up of the expression tests: the unit started once, a clean last-error state
// and symbol table per test, and a helper that compiles and evaluates a text in x, y, z.

#include "core/last_error.h"
#include "core/parameter_list.h"
#include "eval/compiled_expression.h"
#include "eval/compiler.h"
#include "eval/expression.h"
#include "eval/expression_unit.h"
#include "eval/symbol_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace fenplot::eval::testing {

struct Outcome {
    std::int16_t code = 0;
    double value = 0;
};

class ExpressionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        expression_unit_startup();
        enter_builtin_names();
    }

    void SetUp() override {
        core::ClearError();
        ResetSymbols();
        set_random_seeds({1234, 5678, 9012});
    }

    void TearDown() override {
        DisposeCurrentExpression();
        ResetSymbols();
    }

    // Compiles text in x, y, z (with the given parameters) and evaluates it there.
    static Outcome run(const std::string& text, double x = 0, double y = 0, double z = 0,
                       const ParameterList* parameters = nullptr) {
        core::ClearError();
        OwnedExpression compiled = CompileForVariables(parameters, text.c_str(), "x", "y", "z");
        if (!compiled) return {core::error_code(), 0};
        ExpressionState& state = expression_state();
        state.x = x;
        state.y = y;
        state.z = z;
        double value = EvaluateExpression(compiled.get());
        compiled.reset();
        return {core::error_flag() ? core::error_code() : std::int16_t(0), value};
    }
};

inline bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace fenplot::eval::testing
