// The C entries of the parameter lists and the expression language on bad input: null
// graphs, texts and result pointers, huge and odd texts, full lists, clashing names.

#include "expr_fixture.h"

#include "core/current_graph.h"
#include "core/graph_record.h"

#include <fenplot.h>
#include <fenwin/heap.h>

#include <limits>
#include <string>

namespace fenplot::eval::testing {
namespace {

class ExportTest : public ExpressionTest {
protected:
    // A record without a window, live in the graph registry (exports refuse any other).
    core::GraphRecord* live = core::GraphRecord::create();
    core::GraphRecord& record = *live;
    VZGRAPH graph = reinterpret_cast<VZGRAPH>(live);
    ~ExportTest() override { core::GraphRecord::dispose(live); }
};

// Marks a result the export must leave alone.
constexpr double untouched = -12345;

TEST_F(ExportTest, NullGraphAndNullNames) {
    VZCLEARPARALIST(nullptr);
    EXPECT_EQ(VZADDPARALIST(nullptr, "a", 1), 0);
    EXPECT_EQ(VZSETPARAVALUE(nullptr, "a", 1), 0);
    EXPECT_EQ(VZCOMPILEPARALIST(nullptr), 0);
    // A null graph compiles with no parameters at all.
    EXPECT_EQ(VZCOMPILEEX0(nullptr, "pi*2"), 0);
    double result = untouched;
    EXPECT_EQ(VZEVALUATEEX0BYVAR(nullptr, "sqrt(16)", &result), 0);
    EXPECT_EQ(result, 4);
    EXPECT_EQ(VZEVALUATEEX0BYVAR(nullptr, "three", &result), 10408);

    // A null name is the empty name; it can be added and set, never compiled as a symbol.
    EXPECT_EQ(VZADDPARALIST(graph, nullptr, 5), 1);
    EXPECT_EQ(VZSETPARAVALUE(graph, nullptr, 6), 1);
    EXPECT_EQ(record.parameters.value(1), 6);
    // Exports that take a graph make it current.
    EXPECT_EQ(core::current_graph(), &record);
}

TEST_F(ExportTest, NullResultPointers) {
    EXPECT_EQ(VZEVALUATEEX0BYVAR(graph, "1+1", nullptr), 0);
    EXPECT_EQ(VZEVALUATE1BYVAR("x", "x", 1, nullptr), 0);
    EXPECT_EQ(VZEVALUATE2BYVAR("x/y", "x", "y", 1, 0, nullptr), 10414);
    EXPECT_EQ(VZEVALUATE3BYVAR("x+y+z", "x", "y", "z", 1, 2, 3, nullptr), 0);
    EXPECT_EQ(VZEVALUATE3BYVAR("x+", "x", "y", "z", 1, 2, 3, nullptr), 10406);
}

TEST_F(ExportTest, TwelveParametersAndTheThirteenthRefused) {
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(VZADDPARALIST(graph, ("p" + std::to_string(i)).c_str(), i), i);
    }
    EXPECT_EQ(VZADDPARALIST(graph, "p13", 13), 0);
    EXPECT_EQ(record.parameters.count, 12);
    EXPECT_EQ(VZCOMPILEPARALIST(graph), 0);
    double result = untouched;
    EXPECT_EQ(VZEVALUATEEX0BYVAR(graph, "p1+p12", &result), 0);
    EXPECT_EQ(result, 13);
    EXPECT_EQ(VZEVALUATEEX0BYVAR(graph, "p13", &result), 10408);
    EXPECT_EQ(VZSETPARAVALUE(graph, "p12", 100), 12);
    EXPECT_EQ(VZSETPARAVALUE(graph, "p13", 100), 0);
    VZCLEARPARALIST(graph);
    EXPECT_EQ(VZADDPARALIST(graph, "q", 1), 1);
}

TEST_F(ExportTest, NamesAlreadyDefined) {
    struct Case {
        const char* first;
        const char* second;
        std::int16_t code;
    } cases[] = {
        {"a", "b", 0},      {"a", "a", 10425},   {"a", "A", 10425},   {"pi", "b", 10425},
        {"b", "PI", 10425}, {"Sin", "b", 10425}, {"fnh", "b", 10425}, {"x", "y", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "," + c.second);
        VZCLEARPARALIST(graph);
        VZADDPARALIST(graph, c.first, 1);
        VZADDPARALIST(graph, c.second, 2);
        core::ClearError();
        EXPECT_EQ(VZCOMPILEPARALIST(graph), c.code);
        EXPECT_FALSE(core::error_flag()); // the check leaves the last-error state alone
        double result = untouched;
        EXPECT_EQ(VZEVALUATEEX0BYVAR(graph, "1", &result), c.code);
        EXPECT_EQ(result, c.code ? untouched : 1);
    }
    // The built-ins outlive the clash.
    double result = untouched;
    EXPECT_EQ(VZEVALUATE1BYVAR("pi", "", 0, &result), 0);
    EXPECT_EQ(result, 3.141592653589793);

    // Variables clash with built-ins and with each other, whatever the case.
    EXPECT_EQ(VZEVALUATE1BYVAR("x", "pi", 1, &result), 10425);
    EXPECT_EQ(VZEVALUATE2BYVAR("x", "x", "X", 1, 2, &result), 10425);
    EXPECT_EQ(VZEVALUATE3BYVAR("x", "x", "y", "LN", 1, 2, 3, &result), 10425);
    // The one-to-three-variable exports know no graph's parameters.
    VZCLEARPARALIST(graph);
    VZADDPARALIST(graph, "three", 3);
    EXPECT_EQ(VZCOMPILEEX0(graph, "three"), 0);
    EXPECT_EQ(VZEVALUATE1BYVAR("three", "x", 1, &result), 10408);
}

TEST_F(ExportTest, LetterCase) {
    VZADDPARALIST(graph, "  a  ", 7);
    EXPECT_EQ(record.parameters.name(1), "a");
    EXPECT_EQ(VZSETPARAVALUE(graph, "A", 1), 0); // setting compares exactly
    EXPECT_EQ(VZSETPARAVALUE(graph, " a ", 8), 1);
    double result = untouched;
    EXPECT_EQ(VZEVALUATEEX0BYVAR(graph, "A", &result), 0); // expressions ignore case
    EXPECT_EQ(result, 8);
    EXPECT_EQ(VZEVALUATE2BYVAR("X*Y", "x", "Y", 3, 4, &result), 0);
    EXPECT_EQ(result, 12);
    EXPECT_EQ(VZEVALUATE1BYVAR("Pi+SQRT(x)", "x", 4, &result), 0);
    EXPECT_EQ(result, 3.141592653589793 + 2);
    // Variable names are cut to 8 characters and not trimmed.
    EXPECT_EQ(VZEVALUATE1BYVAR("abcdefgh", "abcdefghijk", 5, &result), 0);
    EXPECT_EQ(result, 5);
    EXPECT_EQ(VZEVALUATE1BYVAR("abcdefghijk", "abcdefghijk", 5, &result), 10408);
    EXPECT_EQ(VZEVALUATE1BYVAR("x", " x", 5, &result), 10408);
}

TEST_F(ExportTest, OddAndHugeTexts) {
    std::string megabyte_sum;
    for (int i = 0; i < 500000; ++i) megabyte_sum += "1+";
    megabyte_sum += "1";
    std::string power_tower;
    for (int i = 0; i < 200000; ++i) power_tower += "1^";
    power_tower += "x";
    std::string long_name(100000, 'q');
    std::string deep_ok = std::string(1000, '(') + "x" + std::string(1000, ')');
    std::string too_deep = std::string(1001, '(') + "x" + std::string(1001, ')');
    std::string open_only(200000, '(');
    struct Case {
        std::string text;
        const char* name;
        std::int16_t code;
        double result;
    } cases[] = {
        {"", "x", 10406, untouched},         {"   ", "x", 10406, untouched},
        {"x*2\r garbage ~", "x", 0, 4},      {"\r", "x", 10406, untouched},
        {"x\t", "x", 10404, untouched},      {"x\x01", "x", 10404, untouched},
        {"\x80\xff", "x", 10408, untouched}, {"\xe9t\xe9", "\xe9t\xe9", 0, 2},
        {megabyte_sum, "x", 0, 500001},      {power_tower, "x", 0, 1},
        {long_name, "x", 10408, untouched},  {deep_ok, "x", 0, 2},
        {too_deep, "x", 10405, untouched},   {open_only, "x", 10405, untouched},
        {"1e400", "x", 10403, untouched},    {"1/(x-2)", "x", 10414, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        double result = untouched;
        EXPECT_EQ(VZEVALUATE1BYVAR(c.text.c_str(), c.name, 2, &result), c.code);
        EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(VZCOMPILEEX0(graph, megabyte_sum.c_str()), 0);
    EXPECT_EQ(VZCOMPILEEX0(graph, too_deep.c_str()), 10405);
    EXPECT_EQ(VZEVALUATE1BYVAR(nullptr, "x", 1, nullptr), 10406);
    EXPECT_EQ(VZCOMPILEEX0(graph, nullptr), 10406);
}

TEST_F(ExportTest, NonFiniteArguments) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double result = untouched;
    EXPECT_EQ(VZEVALUATE1BYVAR("x", "x", inf, &result), 10416);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(VZEVALUATE2BYVAR("x*0+y", "x", "y", nan, 1, &result), 10416);
    EXPECT_EQ(result, 0);
    // An unused variable is never read.
    EXPECT_EQ(VZEVALUATE2BYVAR("y", "x", "y", nan, 1, &result), 0);
    EXPECT_EQ(result, 1);
    VZADDPARALIST(graph, "big", inf);
    EXPECT_EQ(VZCOMPILEEX0(graph, "big"), 0);
    EXPECT_EQ(VZEVALUATEEX0BYVAR(graph, "big", &result), 10416);
}

TEST_F(ExportTest, HeapShortageLeaksNothing) {
    VZADDPARALIST(graph, "three", 3);
    std::string text = "three*2 + sin(three)/(1+three^2)";
    for (int i = 0; i < 100; ++i) text += "+1"; // more than one text piece
    std::size_t blocks = fenwin::heap::live_blocks();
    for (std::uint32_t n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        fenwin::heap::fail_nth_allocation(n);
        double result = untouched;
        std::int16_t code = VZEVALUATEEX0BYVAR(graph, text.c_str(), &result);
        fenwin::heap::reset_limits();
        EXPECT_TRUE(code == 0 || code == core::heap_shortage_code) << code;
        if (code != 0) {
            EXPECT_EQ(result, untouched);
        }
        DisposeCurrentExpression();
        ResetSymbols();
        EXPECT_EQ(fenwin::heap::live_blocks(), blocks);
    }
}

// Evaluation clears only the flag, so a caller sampling many points can still return the
// code of the last failing one; compiling does the same.
TEST_F(ExportTest, EvaluationKeepsTheCodeOfTheLastFailure) {
    ASSERT_EQ(VZCOMPILEEX0(graph, "1"), 0);
    ASSERT_TRUE(CompileCurrentExpression(nullptr, "1/x", "x", "", ""));
    EXPECT_EQ(EvaluateAtX(0), 0);
    EXPECT_TRUE(core::error_flag());
    EXPECT_EQ(EvaluateAtX(4), 0.25);
    EXPECT_FALSE(core::error_flag());
    EXPECT_EQ(core::error_code(), 10414);
    OwnedExpression compiled =
        CompileForVariables(static_cast<const ParameterList*>(nullptr), "2", "", "", "");
    ASSERT_NE(compiled, nullptr);
    EXPECT_FALSE(core::error_flag());
    EXPECT_EQ(core::error_code(), 10414);
    compiled.reset();
    // Exports start from a clean state.
    double result = untouched;
    EXPECT_EQ(VZEVALUATE1BYVAR("x", "x", 1, &result), 0);
    EXPECT_EQ(core::error_code(), 0);
}

TEST(PStringTest, EmptyTextWithoutData) {
    core::PString text = core::PString::from("abc");
    text.assign(std::string_view());
    EXPECT_EQ(text.view(), "");
    text.assign(std::string(300, 'a'));
    EXPECT_EQ(text.view().size(), 255u);
}

} // namespace
} // namespace fenplot::eval::testing
