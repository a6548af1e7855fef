// Parameter lists, the 10425 name clashes, text pieces and the work behind the expression
// exports.

#include "expr_fixture.h"

#include "core/graph_record.h"
#include "eval/expression_calls.h"
#include "eval/text_pieces.h"

#include <fenwin/heap.h>

#include <string>
#include <vector>

namespace fenplot::eval::testing {
namespace {

// Adding returns the new entry's index counted from 1, so each pass must get its own loop number
// back.
TEST_F(ExpressionTest, ParameterListHoldsTwelve) {
    ParameterList list;
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(add_parameter(&list, ("p" + std::to_string(i)).c_str(), i), i);
    }
    // A full list refuses the thirteenth name with 0 and keeps its count at 12.
    EXPECT_EQ(add_parameter(&list, "p13", 13), 0);
    EXPECT_EQ(list.count, 12);
    EXPECT_EQ(compile_parameters(&list), 0);
    // The first and the last slot are read together, and 1 + 12 gives 13; "p1" must not be taken
    // for the start of "p12".
    EXPECT_EQ(run("p1+p12", 0, 0, 0, &list).value, 13);
    clear_parameters(&list);
    // After the clear, numbering starts again at 1 even though the list had been full.
    EXPECT_EQ(add_parameter(&list, "q", 1), 1);
    // Null lists and names.
    EXPECT_EQ(add_parameter(nullptr, "a", 1), 0);
    EXPECT_EQ(set_parameter_value(nullptr, "a", 1), 0);
    clear_parameters(nullptr);
    // A null name still takes a slot: it follows "q" as entry 2 and reads back as an empty name.
    EXPECT_EQ(add_parameter(&list, nullptr, 5), 2);
    EXPECT_EQ(list.name(2), "");
}

TEST_F(ExpressionTest, GraphParameters) {
    core::GraphRecord graph;
    EXPECT_EQ(add_parameter(&graph.parameters, "three", 3), 1);
    EXPECT_EQ(add_parameter(&graph.parameters, "two", 2), 2);
    // The parameters come from the graph record and t is the first variable name, so t is read
    // from the state's x: 3*2 - 1 gives 5.
    OwnedExpression compiled = CompileForVariables(&graph, "three*two - t", "t", "", "");
    ASSERT_NE(compiled, nullptr);
    expression_state().x = 1;
    EXPECT_EQ(EvaluateExpression(compiled.get()), 5);
    compiled.reset();
    ResetSymbols();
    EXPECT_EQ(CompileParameterList(&graph), 0);
    EXPECT_EQ(CompileParameterList(static_cast<core::GraphRecord*>(nullptr)), 0);
    // A null graph has no parameters.
    core::ClearError();
    // The cast picks the overload for graphs, because a bare null would fit the parameter list
    // overload as well. With no parameters "three" is an unknown name, hence 10408.
    EXPECT_EQ(CompileForVariables(static_cast<core::GraphRecord*>(nullptr), "three", "", "", ""),
              nullptr);
    EXPECT_EQ(core::error_code(), 10408);
}

// Adding trims the name and cuts it to eight characters. Setting a value trims too, but compares
// letter case and does not cut, and it returns the index of the entry it changed or 0 if there was
// none.
TEST_F(ExpressionTest, ParameterNamesAreTrimmedAndCaseCountsWhenSetting) {
    ParameterList list;
    EXPECT_EQ(add_parameter(&list, "  a  ", 1), 1);
    EXPECT_EQ(list.name(1), "a");
    EXPECT_EQ(set_parameter_value(&list, "A", 2), 0);
    EXPECT_EQ(set_parameter_value(&list, " a ", 3), 1);
    EXPECT_EQ(list.value(1), 3);
    EXPECT_EQ(run("A", 0, 0, 0, &list).value, 3); // expressions ignore letter case
    add_parameter(&list, "longparameter", 4);
    EXPECT_EQ(list.name(2), "longpara");
    // The stored name is "longpara", so the full thirteen letters find nothing, while the
    // eight-letter form finds entry 2.
    EXPECT_EQ(set_parameter_value(&list, "longparameter", 5), 0);
    EXPECT_EQ(set_parameter_value(&list, "longpara", 5), 2);
    // The last of two equal names is the one set.
    add_parameter(&list, "a", 6);
    // The list now holds a, longpara, a. A search from the front would return 1 and overwrite the
    // 3 checked on the next line.
    EXPECT_EQ(set_parameter_value(&list, "a", 7), 3);
    EXPECT_EQ(list.value(1), 3);
}

// Parameters, variables and built-ins share one set of names, compared without regard to letter
// case and by their first eight characters. Any clash among them gives 10425.
TEST_F(ExpressionTest, NamesAlreadyDefined) {
    struct Case {
        std::vector<const char*> parameters;
        const char* x;
        const char* y;
        const char* z;
        std::int16_t code;
    } cases[] = {
        {{"a", "a"}, "", "", "", 10425},
        {{"a", "A"}, "", "", "", 10425},
        {{"pi"}, "", "", "", 10425},
        {{"SIN"}, "", "", "", 10425},
        {{"a"}, "A", "", "", 10425},
        {{}, "x", "X", "", 10425},
        {{}, "pi", "", "", 10425},
        {{}, "exp", "", "", 10425},
        {{}, "amplitude", "amplitudes", "", 10425}, // both are "amplitud"
        {{"a", "b"}, "x", "y", "z", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.y << " " << c.z);
        ParameterList list;
        // The list itself accepts equal names; the clash shows up when the list is compiled.
        for (const char* name : c.parameters) list.add(name, 1);
        // An error with a known text is planted first, so the checks can tell that a clash
        // replaces the code but not the text.
        core::RecordError(1, "earlier text");
        // The expression "1" uses no name at all, so a failure can come from nothing but the
        // definitions.
        OwnedExpression compiled = CompileForVariables(&list, "1", c.x, c.y, c.z);
        if (c.code) {
            EXPECT_EQ(compiled, nullptr);
            EXPECT_TRUE(core::error_flag());
            EXPECT_EQ(core::error_code(), c.code);
            EXPECT_EQ(core::error_text(), "earlier text"); // the text is not changed
        } else {
            EXPECT_NE(compiled, nullptr);
        }
        compiled.reset();
        // The built-ins are untouched.
        EXPECT_EQ(run("pi").value, 3.141592653589793);
    }
}

// Compile leaves its expression behind as the current one, and the evaluating calls write a number
// through the result pointer. Every call returns the error code, with 0 for success.
TEST_F(ExpressionTest, ExpressionCalls) {
    ParameterList list;
    EXPECT_EQ(add_parameter(&list, "three", 3), 1);
    EXPECT_EQ(add_parameter(&list, "two", 2), 2);
    double result = -1;
    EXPECT_EQ(
        run_expression_call(ExpressionCall::Evaluate, &list, "three*two", {}, 0, 0, 0, &result), 0);
    EXPECT_EQ(result, 6);
    // The operand after * is missing, so compiling fails with 10406 and no current expression
    // remains. The result pointer may be null here since Compile has no number to deliver.
    EXPECT_EQ(run_expression_call(ExpressionCall::Compile, &list, "three*", {}, 0, 0, 0, nullptr),
              10406);
    EXPECT_EQ(current_expression(), nullptr);
    EXPECT_EQ(run_expression_call(ExpressionCall::Compile, &list, "three", {}, 0, 0, 0, nullptr),
              0);
    EXPECT_NE(current_expression(), nullptr);
    EXPECT_EQ(EvaluateExpression(current_expression()), 3);

    struct Case {
        ExpressionCall call;
        const char* text;
        VariableNames names;
        double x, y, z;
        std::int16_t code;
        // A text or name that fails to compile leaves the result alone, whereas an error during
        // evaluation stores 0: 1/0 returns 10414 and sqrt(-4) returns 10415, both with result 0.
        double result; // -1: left as it was
    } cases[] = {
        {ExpressionCall::EvaluateX, "x^2", {"x"}, 3, 0, 0, 0, 9},
        {ExpressionCall::EvaluateX, "x^2", {""}, 3, 0, 0, 10408, -1},
        {ExpressionCall::EvaluateX, "x^2", {nullptr}, 3, 0, 0, 10408, -1},
        {ExpressionCall::EvaluateX, "x^2", {"pi"}, 3, 0, 0, 10425, -1},
        {ExpressionCall::EvaluateX, "x^", {"x"}, 3, 0, 0, 10406, -1},
        {ExpressionCall::EvaluateX, nullptr, {"x"}, 3, 0, 0, 10406, -1},
        {ExpressionCall::EvaluateXY, "x/y", {"x", "y"}, 1, 0, 0, 10414, 0},
        {ExpressionCall::EvaluateXY, "t*u", {"t", "u"}, 2, 5, 0, 0, 10},
        {ExpressionCall::EvaluateXYZ, "x+y+z", {"x", "y", "z"}, 1, 2, 4, 0, 7},
        {ExpressionCall::EvaluateXYZ, "X+Y+Z", {"x", "y", "z"}, 1, 2, 4, 0, 7},
        {ExpressionCall::EvaluateXYZ, "three", {"x", "y", "z"}, 1, 2, 4, 10408, -1},
        {ExpressionCall::Evaluate, "sqrt(-4)", {}, 0, 0, 0, 10415, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        result = -1;
        // No parameter list is passed, so "three" must be unknown (10408) although the calls above
        // defined it: parameters do not carry over from one call to the next.
        EXPECT_EQ(run_expression_call(c.call, nullptr, c.text, c.names, c.x, c.y, c.z, &result),
                  c.code);
        EXPECT_EQ(result, c.result);
    }
    // A parameter beyond U compiles; using it is an evaluation error.
    ParameterList big;
    big.add("huge", 1e200);
    EXPECT_EQ(run_expression_call(ExpressionCall::Compile, &big, "huge", {}, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(run_expression_call(ExpressionCall::Evaluate, &big, "huge", {}, 0, 0, 0, &result),
              10416);
    // The parameter list check leaves the last-error state alone.
    ParameterList twice;
    twice.add("a", 1);
    twice.add("a", 2);
    core::ClearError();
    // The code comes back as the return value alone, which is why the error flag must still be
    // clear afterwards.
    EXPECT_EQ(compile_parameters(&twice), 10425);
    EXPECT_FALSE(core::error_flag());
    EXPECT_EQ(run_expression_call(ExpressionCall::Evaluate, &twice, "1", {}, 0, 0, 0, &result),
              10425);
}

// The texts of a piece list, in order.
std::vector<std::string> piece_texts(const core::TextNode* node) {
    std::vector<std::string> texts;
    // Each text is copied into its own string, so the vector stays valid after the piece list is
    // disposed.
    for (; node; node = node->next) texts.emplace_back(node->text->view());
    return texts;
}

// Up to 99 characters make one piece. From 100 on, a piece holding a single blank comes first and
// the text follows in pieces of 100 with the rest last: 250 gives 1, 100, 100, 50.
TEST_F(ExpressionTest, TextPieces) {
    struct Case {
        std::size_t length;
        std::vector<std::size_t> pieces;
    } cases[] = {
        {0, {0}},
        {99, {99}},
        {100, {1, 100}},
        {101, {1, 100, 1}},
        {250, {1, 100, 100, 50}},
        {300, {1, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, '1');
        core::TextNode* pieces = MakeTextPieces(text.c_str());
        std::vector<std::string> texts = piece_texts(pieces);
        // The counts must agree before the loop below indexes the expected lengths.
        ASSERT_EQ(texts.size(), c.pieces.size());
        for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].size(), c.pieces[i]);
        if (c.length >= 100) {
            EXPECT_EQ(texts[0], " ");
        }
        core::DisposeTextList(pieces);
    }
    // A null text gives a list of one piece, as an empty text does, and the caller must dispose it
    // too.
    core::TextNode* empty = MakeTextPieces(nullptr);
    EXPECT_EQ(piece_texts(empty).size(), 1u);
    core::DisposeTextList(empty);
}

TEST_F(ExpressionTest, PiecesCompileLikeOneText) {
    // 250 characters whose numbers and names straddle the piece boundaries.
    std::string text = "x";
    while (text.size() < 240) text += " + 12345.678*x";
    text.resize(240);
    // The cut at 240 may leave an operator, a point or a blank at the end, which is stripped back
    // to a digit or an x so that the text compiles. Here the text grows to 253 characters, is cut
    // to 240, loses one blank and ends in x at 239; 11 blanks then fill it up to 250.
    while (!text.empty() && (text.back() < '0' || text.back() > '9') && text.back() != 'x')
        text.pop_back();
    text += std::string(250 - text.size(), ' ');
    ASSERT_EQ(text.size(), 250u);
    Outcome pieced = run(text, 1.5);
    ASSERT_EQ(pieced.code, 0);
    // The symbols are reset so that x can be defined afresh for the second compilation.
    ResetSymbols();
    double x_value = 1.5;
    DefineVariable("x", LetterCase::Ignore, &x_value);
    core::PString one = core::PString::from(text);
    OwnedExpression whole = CompileText(one);
    ASSERT_NE(whole, nullptr);
    // Both ways must agree to the last bit, not merely within a tolerance.
    EXPECT_TRUE(same_bits(EvaluateExpression(whole.get()), pieced.value));
    whole.reset();
}

// A text of 1000 characters needs eleven pieces, so the seventh allocation fails with the list
// partly built. The pieces made by then must be released, which the equal block counts before and
// after show.
TEST_F(ExpressionTest, HeapShortageMakingPieces) {
    std::string text(1000, '1');
    std::size_t blocks = fenwin::heap::live_blocks();
    fenwin::heap::fail_nth_allocation(7);
    core::ClearError();
    EXPECT_EQ(MakeTextPieces(text.c_str()), nullptr);
    // The limit is lifted before the checks so that it cannot disturb later allocations.
    fenwin::heap::reset_limits();
    EXPECT_EQ(core::error_code(), core::heap_shortage_code);
    EXPECT_EQ(fenwin::heap::live_blocks(), blocks);
}

} // namespace
} // namespace fenplot::eval::testing
