/*
 * Exercises the helpers that plots lean on: error recording, range fitting, array checks,
 * transposed copies and working memory. The last error, the heap limits and the current graph are
 * shared by all tests, so the fixture resets them around each one, and a test that provokes
 * several errors clears the record in between. Some helpers merely return a code while others also
 * record it, and the tests pin down which does which. Memory shortage is staged through the heap's
 * own limits, which have to be lifted again before ordinary allocations follow.
 */
#include "draw/plot_services.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/last_error.h"

#include <fenwin/heap.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace fenplot::draw {
namespace {

using arrays::RealArray;

// Hands an array back to the module that created it, since plain delete would not match
// new_real_array. A unique_ptr skips the call when it holds null, so a failed creation needs no
// special case.
struct ArrayDeleter {
    void operator()(RealArray* a) const { arrays::dispose_real_array(a); }
};
using Array = std::unique_ptr<RealArray, ArrayDeleter>;

// Sizes beyond the given dimensions stay at 1: make(2, 5, 4) is five by four with a third size of
// 1.
Array make(int dimensions, int a, int b = 1, int c = 1) {
    return Array(arrays::new_real_array(dimensions, a, b, c));
}

class PlotServices : public testing::Test {
protected:
    void SetUp() override {
        core::ClearError();
        fenwin::heap::reset_limits();
    }
    void TearDown() override {
        fenwin::heap::reset_limits();
        // A test may have made a graph on its own stack current. That graph is gone by now, even
        // when an ASSERT left the test early, so the pointer must not survive into the next test.
        core::set_current_graph(nullptr);
    }
};

TEST_F(PlotServices, PlotErrorsAreRecordedWithTheirTexts) {
    struct Case {
        PlotError error;
        std::int16_t code;
        const char* text;
    } cases[] = {
        {PlotError::NoRoom, 20801, "Not enough room in memory for local arrays"},
        {PlotError::NotEnoughData, 20802, "Not enough data"},
        {PlotError::BadRange, 20803, "Bad range specified"},
        {PlotError::BadData, 20804, "Bad data specified"},
        {PlotError::BadContourCount, 20805, "Invalid number of contours"},
        {PlotError::BadDataArray, 20806, "Bad data array"},
        {PlotError::BadOption, 20807, "Bad option specified"},
        {PlotError::Escape, 20808, "Escape. Sampled array not complete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Clears what the previous case recorded, so the flag checked below can come from this
        // case alone.
        core::ClearError();
        EXPECT_EQ(RecordPlotError(c.error), c.code);
        EXPECT_TRUE(core::error_flag());
        EXPECT_EQ(core::error_code(), c.code);
        EXPECT_EQ(core::error_text(), c.text);
    }
}

TEST_F(PlotServices, InwardNudgeMovesBothEndsInwards) {
    // The low end moves up by 1.37e-6 and the high end down by 1.41e-6, each times the size of
    // that end: -2 moves by 2 * 1.37e-6. An end at 0 is treated as having size 1, otherwise it
    // would not move.
    struct Case {
        double low, high, want_low, want_high;
    } cases[] = {
        {0, 0, 1.37e-6, -1.41e-6}, // from = to = 0 ends reversed
        {0, 1, 1.37e-6, 1 - 1.41e-6},
        {-2, -1, -2 + 2 * 1.37e-6, -1 - 1.41e-6},
        {-4, 4, -4 + 4 * 1.37e-6, 4 - 4 * 1.41e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high);
        // The function changes its arguments in place, so it gets copies.
        double low = c.low, high = c.high;
        inward_nudge(low, high);
        EXPECT_DOUBLE_EQ(low, c.want_low);
        EXPECT_DOUBLE_EQ(high, c.want_high);
    }
    double low = 1, high = 1; // from = to always ends reversed
    inward_nudge(low, high);
    EXPECT_GT(low, high);
}

TEST_F(PlotServices, FitStartsAtTheFirstValueAndWidensByTheOthers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The first usable value opens the range with 0.001 on both sides, and later values replace an
    // end only if they lie outside it. So {1, 1.0005} stays at 0.999 to 1.001, while in {1, -3, 7,
    // 2} both margins vanish. A mark of 0 leaves a value out, and the first usable value is then
    // the first marked one.
    struct Case {
        const char* name;
        std::vector<double> values;
        std::ptrdiff_t stride;
        std::vector<std::uint8_t> marks;
        double low, high;
        bool found;
    } cases[] = {
        {"constant", {5, 5, 5}, 1, {}, 4.999, 5.001, true},
        {"widened", {1, -3, 7, 2}, 1, {}, -3, 7, true},
        {"inside the first margin", {1, 1.0005}, 1, {}, 0.999, 1.001, true},
        {"stride", {1, 100, 2, 100, 3}, 2, {}, 0.999, 3, true},
        {"non-finite left out", {nan, 2, inf, -inf, 4}, 1, {}, 1.999, 4, true},
        {"marks leave out invalid points", {0, 2, 0, 3}, 1, {0, 1, 0, 1}, 1.999, 3, true},
        {"nothing to fit", {nan, nan}, 1, {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rounds up, so that a last partial step counts: five values with stride 2 give (5 + 1) /
        // 2 = 3, namely elements 0, 2 and 4.
        std::ptrdiff_t n = (std::ptrdiff_t(c.values.size()) + c.stride - 1) / c.stride;
        FitResult fit =
            fit_values(c.values.data(), n, c.stride, c.marks.empty() ? nullptr : c.marks.data());
        EXPECT_EQ(fit.found, c.found);
        if (!c.found) continue;
        EXPECT_DOUBLE_EQ(fit.low, c.low);
        EXPECT_DOUBLE_EQ(fit.high, c.high);
    }
    // With no values the range becomes 1 to the count, as for points numbered from 1.
    FitResult none = fit_values(nullptr, 12);
    EXPECT_EQ(none.low, 1);
    EXPECT_EQ(none.high, 12);
}

TEST_F(PlotServices, FitRangeWritesTheCurrentGraphsRange) {
    core::GraphRecord graph;
    core::set_current_graph(&graph);
    // The largest value comes first, so the margin survives at the upper end: 3 opens 2.999 to
    // 3.001, 1 lowers the low end, and 2 changes nothing.
    const double ys[] = {3, 1, 2};
    EXPECT_TRUE(FitRange(1, ys, 3));
    EXPECT_DOUBLE_EQ(graph.grap.low[1], 1);
    EXPECT_DOUBLE_EQ(graph.grap.high[1], 3.001); // the first value +- 0.001
    const double nan[] = {std::nan("")};
    EXPECT_FALSE(FitRange(0, nan, 1)); // left as it was
    // -10 is what a new graph record starts with; a fit that finds no finite value must not touch
    // it.
    EXPECT_EQ(graph.grap.low[0], -10);
    EXPECT_FALSE(FitRange(3, ys, 3));
    core::set_current_graph(nullptr);
    EXPECT_FALSE(FitRange(0, ys, 3));
}

TEST_F(PlotServices, ArrayCheckGivesPlainCodes) {
    Array x = make(1, 5), y = make(1, 4), z = make(1, 3);
    Array v1 = make(1, 5), v2 = make(2, 5, 4), v3 = make(3, 5, 4, 3), short_x = make(1, 2);
    // Axes beyond d are passed as null with count 0 and are not checked. In the cases short in y
    // or z, the five-element x doubles as that axis, so the axis is long enough and the values
    // array is what falls short.
    struct Case {
        const char* name;
        const RealArray *x, *y, *z, *values;
        int nx, ny, nz, d;
        std::int16_t code;
    } cases[] = {
        {"1D fits", x.get(), nullptr, nullptr, v1.get(), 5, 0, 0, 1, 0},
        {"2D fits", x.get(), y.get(), nullptr, v2.get(), 5, 4, 0, 2, 0},
        {"3D fits", x.get(), y.get(), z.get(), v3.get(), 5, 4, 3, 3, 0},
        {"smaller counts fit", x.get(), y.get(), nullptr, v2.get(), 2, 1, 0, 2, 0},
        {"d = 0", x.get(), nullptr, nullptr, v1.get(), 5, 0, 0, 0, 20807},
        {"d = 4", x.get(), y.get(), z.get(), v3.get(), 5, 4, 3, 4, 20807},
        {"values of wrong dimension", x.get(), y.get(), nullptr, v1.get(), 5, 4, 0, 2, 20804},
        {"x not 1D", v2.get(), y.get(), nullptr, v2.get(), 5, 4, 0, 2, 20804},
        {"y not 1D", x.get(), v2.get(), nullptr, v2.get(), 5, 4, 0, 2, 20804},
        {"z not 1D", x.get(), y.get(), v2.get(), v3.get(), 5, 4, 3, 3, 20804},
        {"null x", nullptr, y.get(), nullptr, v2.get(), 5, 4, 0, 2, 20804},
        {"null values", x.get(), nullptr, nullptr, nullptr, 5, 0, 0, 1, 20804},
        {"x short", short_x.get(), nullptr, nullptr, v1.get(), 3, 0, 0, 1, 20802},
        {"values short in x", x.get(), y.get(), nullptr, v2.get(), 6, 4, 0, 2, 20802},
        {"values short in y", x.get(), x.get(), nullptr, v2.get(), 5, 5, 0, 2, 20802},
        {"values short in z", x.get(), y.get(), x.get(), v3.get(), 5, 4, 5, 3, 20802},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckArrays(c.x, c.y, c.z, c.values, c.nx, c.ny, c.nz, c.d), c.code);
        EXPECT_FALSE(core::error_flag()); // a plain result, never recorded
    }
}

TEST_F(PlotServices, TransposedCopyExchangesTheIndices) {
    Array v2 = make(2, 3, 2);
    // Each value spells out its own indices, 32 for i = 3 and j = 2, so a misplaced element shows
    // where it came from.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j) arrays::set_element(v2.get(), i, j, 1, 10 * i + j);
    // The raw pointer returned belongs to the caller, and the wrapper disposes of it.
    Array t2(TransposedCopy(v2.get()));
    ASSERT_TRUE(t2);
    EXPECT_EQ(t2->dimensions, 2);
    EXPECT_EQ(t2->size1, 2);
    EXPECT_EQ(t2->size2, 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j) EXPECT_EQ(arrays::get_element(t2.get(), j, i, 1), 10 * i + j);

    // Three different sizes, so an exchange of the wrong pair shows. The order of the indices is
    // reversed: first and third swap, the middle one stays.
    Array v3 = make(3, 4, 3, 2);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 2; ++k)
                arrays::set_element(v3.get(), i, j, k, 100 * i + 10 * j + k);
    Array t3(TransposedCopy(v3.get()));
    ASSERT_TRUE(t3);
    EXPECT_EQ(t3->size1, 2);
    EXPECT_EQ(t3->size2, 3);
    EXPECT_EQ(t3->size3, 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 2; ++k)
                EXPECT_EQ(arrays::get_element(t3.get(), k, j, i), 100 * i + 10 * j + k);
    EXPECT_FALSE(core::error_flag());
}

TEST_F(PlotServices, TransposedCopyFailuresSetTheirCodesWithoutText) {
    Array v1 = make(1, 4), v2 = make(2, 3, 3);
    struct Case {
        const char* name;
        const RealArray* values;
        bool fail_heap;
        std::int16_t code;
    } cases[] = {
        {"one dimension", v1.get(), false, 24007},
        {"no array", nullptr, false, 24007},
        {"no room for the copy", v2.get(), true, 24006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::ClearError();
        // Armed after the source arrays exist, so the first allocation to fail is one made for the
        // copy.
        if (c.fail_heap) fenwin::heap::fail_nth_allocation(1);
        {
            // The inner scope ends the object's life before the limits are reset, so its
            // destructor also runs with no copy to release.
            TransposedArray copy(c.values);
            EXPECT_FALSE(copy);
        }
        fenwin::heap::reset_limits();
        EXPECT_TRUE(core::error_flag());
        EXPECT_EQ(core::error_code(), c.code);
        EXPECT_EQ(core::error_text(), "");
    }
}

TEST_F(PlotServices, WorkingMemoryShortageIsRecorded) {
    std::size_t huge = std::numeric_limits<std::size_t>::max() / 4;
    {
        RealBlock reals(huge);
        EXPECT_FALSE(reals);
        // A shortage of reals records code 1, unlike the byte blocks below, which record 20801.
        EXPECT_EQ(core::error_code(), 1);
    }
    core::ClearError();
    {
        ByteBlock marks(huge, 8); // the product leaves size_t
        EXPECT_FALSE(marks);
        EXPECT_EQ(core::error_code(), 20801);
    }
    core::ClearError();
    // Leaves 100 bytes above what is in use, so a modest request for 1000 fails for lack of room
    // and not because of its size.
    fenwin::heap::set_budget(fenwin::heap::used_memory() + 100);
    {
        ByteBlock marks(1000);
        EXPECT_FALSE(marks);
        EXPECT_EQ(core::error_code(), 20801);
    }
    fenwin::heap::reset_limits();
    core::ClearError();
    {
        RealBlock reals(10000); // past what a 16-bit block held, served in full
        ByteBlock marks(10000);
        ASSERT_TRUE(reals && marks);
        // Writing the last element shows that the full length is usable, not just that a pointer
        // came back.
        reals.data()[9999] = 1;
        marks.data()[9999] = 1;
    }
    EXPECT_FALSE(core::error_flag());
}

} // namespace
} // namespace fenplot::draw
