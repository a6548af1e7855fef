#include "draw/curve_tracer.h"

#include "core/current_graph.h"
#include "core/graph_record.h"
#include "core/last_error.h"
#include "draw/plot_services.h"
#include "draw_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace fenplot::draw {
namespace {

// One move or line of the tracer.
struct Stroke {
    bool draw = false; // false: a move
    bool dashed = false;
    CurvePoint to;
};

class RecordingSink final : public CurveSink {
public:
    void move_to(const CurvePoint& p) override { strokes.push_back({false, false, p}); }
    void draw_to(const CurvePoint& p, bool dashed) override {
        strokes.push_back({true, dashed, p});
    }
    int moves() const {
        int n = 0;
        for (const Stroke& s : strokes) n += !s.draw;
        return n;
    }
    std::vector<Stroke> strokes;
};

// A plane curve given by a function of t: the point and whether it may be joined.
class FunctionSource final : public CurveSource {
public:
    using Function = std::function<bool(double t, CurvePoint&)>;
    explicit FunctionSource(Function f) : m_f(std::move(f)) {}
    bool evaluate(double t, CurvePoint& p) override {
        ++evaluations;
        return m_f(t, p);
    }
    int evaluations = 0;

private:
    Function m_f;
};

FunctionSource graph_of(std::function<double(double)> f) {
    return FunctionSource([f](double t, CurvePoint& p) {
        p = {t, f(t), 0};
        return true;
    });
}

TracerLimits limits_for(double x_low, double x_high, double y_low, double y_high) {
    grap::GrapSettings g;
    g.low[0] = x_low;
    g.high[0] = x_high;
    g.low[1] = y_low;
    g.high[1] = y_high;
    g.low[2] = g.high[2] = 0;
    return tracer_limits(g);
}

// Samples the source as the first pass does and draws them.
RecordingSink trace(FunctionSource& source, double from, double to, int n,
                    const TracerLimits& limits) {
    std::vector<double> xs(n), ys(n), zs(n);
    std::vector<std::uint8_t> marks(n);
    double dt = (to - from) / (n - 1);
    EXPECT_TRUE(
        source.evaluate_samples(from, dt, n, xs.data(), ys.data(), zs.data(), marks.data()));
    RecordingSink sink;
    draw_samples(CurveSamples{xs.data(), ys.data(), zs.data(), marks.data(), n, from, dt}, limits,
                 source, sink);
    return sink;
}

class CurveTracer : public testing::Test {
protected:
    void SetUp() override { core::ClearError(); }
};

TEST_F(CurveTracer, LimitsComeFromTheRanges) {
    TracerLimits l = limits_for(0, 8, 10, -10); // a reversed y range counts by its size
    EXPECT_DOUBLE_EQ(l.box_low[0], -2);
    EXPECT_DOUBLE_EQ(l.box_high[0], 10);
    EXPECT_DOUBLE_EQ(l.fine[0], 0.25);
    EXPECT_DOUBLE_EQ(l.jump[0], 2);
    EXPECT_DOUBLE_EQ(l.box_low[1], -15);
    EXPECT_DOUBLE_EQ(l.box_high[1], 15);
    EXPECT_DOUBLE_EQ(l.fine[1], 20.0 / 32);
    EXPECT_GE(l.jump[1], 0);
}

TEST_F(CurveTracer, TwoSamplesAreRefinedUntilEachStepIsFine) {
    FunctionSource line = graph_of([](double t) { return t; });
    RecordingSink sink = trace(line, 0, 1, 2, limits_for(0, 1, 0, 1));
    ASSERT_GE(sink.strokes.size(), 3u);
    EXPECT_EQ(sink.moves(), 1);
    EXPECT_FALSE(sink.strokes.front().draw);
    EXPECT_EQ(sink.strokes.front().to.x, 0);
    EXPECT_EQ(sink.strokes.back().to.x, 1); // ends on the last sample
    double previous = 0;
    for (const Stroke& s : sink.strokes) {
        EXPECT_FALSE(s.dashed);
        EXPECT_GE(s.to.x, previous); // the parameter only moves forwards
        previous = s.to.x;
    }
    // Each pass halves at most three times: its step is at least an eighth of the way left.
    EXPECT_LT(sink.strokes.size(), 60u);
}

TEST_F(CurveTracer, TangentAcrossItsPoleIsDashedThere) {
    FunctionSource tan_source = graph_of([](double t) { return std::tan(t); });
    RecordingSink sink = trace(tan_source, 0.1, 3.0, 64, limits_for(0, 3, -10, 10));
    const double pole = std::numbers::pi / 2;
    int dashed_across = 0;
    CurvePoint previous = sink.strokes.front().to;
    for (const Stroke& s : sink.strokes) {
        if (s.dashed) {
            dashed_across += previous.x < pole && s.to.x > pole;
            // Only the steep steps beside the pole are long enough to be jumps.
            EXPECT_LT(std::fabs(s.to.x - pole), 0.2) << s.to.x;
        } else {
            EXPECT_FALSE(previous.x < pole && s.to.x > pole);
        }
        previous = s.to;
    }
    EXPECT_EQ(dashed_across, 1);
    EXPECT_EQ(sink.moves(), 1);
}

TEST_F(CurveTracer, StepsBeyondTheSameBoxEdgeAreNotRefined) {
    // Far above the box (y range 0..1, box up to 1.25) every step is long but not refined.
    FunctionSource high = graph_of([](double t) { return 100 + 50 * t; });
    RecordingSink sink = trace(high, 0, 1, 5, limits_for(0, 1, 0, 1));
    EXPECT_EQ(high.evaluations, 5); // the first pass only
    EXPECT_EQ(sink.strokes.size(), 5u);
}

TEST_F(CurveTracer, InvalidPointBreaksTheLineWithoutStrayLines) {
    // The third of five samples is declared invalid by the procedure.
    FunctionSource gap([](double t, CurvePoint& p) {
        p = {t, 0.5, 0};
        return std::fabs(t - 0.5) > 1e-9;
    });
    RecordingSink sink = trace(gap, 0, 1, 5, limits_for(0, 1, 0, 1));
    // Lines run 0 -> 0.25, then the pen lifts and restarts at 0.75 -> 1.
    ASSERT_EQ(sink.moves(), 2);
    for (const Stroke& s : sink.strokes) {
        EXPECT_EQ(s.to.y, 0.5) << "no point at the origin";
        if (s.draw) {
            EXPECT_TRUE(s.to.x <= 0.25 + 1e-12 || s.to.x >= 0.75 - 1e-12) << s.to.x;
        }
    }
    EXPECT_FALSE(sink.strokes[0].draw);
    auto restart = std::find_if(sink.strokes.begin() + 1, sink.strokes.end(),
                                [](const Stroke& s) { return !s.draw; });
    EXPECT_DOUBLE_EQ(restart->to.x, 0.75);
    EXPECT_DOUBLE_EQ(sink.strokes.back().to.x, 1);
}

TEST_F(CurveTracer, RefinedZeroOfTheCurveIsValid) {
    // One halving of 0..1 lands on t = 0.5, where y = 0: that point is drawn like any other
    // (taking a zero result as invalid would leave a gap at every zero of a curve).
    FunctionSource line([](double t, CurvePoint& p) {
        p = {2 * t, t - 0.5, 0};
        return true;
    });
    RecordingSink sink = trace(line, 0, 1, 2, limits_for(0, 48, -16, 16));
    ASSERT_EQ(sink.strokes.size(), 3u);
    EXPECT_EQ(sink.moves(), 1);
    EXPECT_TRUE(sink.strokes[1].draw);
    EXPECT_EQ(sink.strokes[1].to.x, 1);
    EXPECT_EQ(sink.strokes[1].to.y, 0);
}

TEST_F(CurveTracer, JumpAtASampleIsReachedAfterBoundedPasses) {
    // The jump sits exactly on the last sample, so halving never reaches it.
    FunctionSource step = graph_of([](double t) { return t < 1 ? 0.0 : 10.0; });
    RecordingSink sink = trace(step, 0, 1, 2, limits_for(0, 1000, 0, 10));
    EXPECT_LE(step.evaluations, 2 + 3 * (max_passes_per_sample + 1));
    ASSERT_FALSE(sink.strokes.empty());
    EXPECT_EQ(sink.strokes.back().to.y, 10);
    EXPECT_TRUE(sink.strokes.back().dashed);
}

TEST_F(CurveTracer, FailedRefinementEndsTheDrawingThere) {
    FunctionSource failing([](double t, CurvePoint& p) {
        p = {t, t, 0};
        if (t > 0 && t < 1) core::RecordError(10414, "failed");
        return true;
    });
    RecordingSink sink = trace(failing, 0, 1, 2, limits_for(0, 1, 0, 1));
    ASSERT_EQ(sink.strokes.size(), 1u); // the move to the first sample only
    EXPECT_EQ(core::error_code(), 10414);
}

TEST_F(CurveTracer, NonFiniteRefinedPointLiftsThePen) {
    // 1/x refined towards a point that evaluates to infinity.
    FunctionSource pole([](double t, CurvePoint& p) {
        p = {t, t == 0.5 ? std::numeric_limits<double>::infinity() : t, 0};
        return true;
    });
    RecordingSink sink = trace(pole, 0, 1, 2, limits_for(0, 1, 0, 1));
    for (const Stroke& s : sink.strokes) EXPECT_TRUE(std::isfinite(s.to.y));
}

// ---- the whole tracer on a graph ----

using CurveTracerOnGraph = WindowlessGraph;

TEST_F(CurveTracerOnGraph, BadCountsAndRangesAreReported) {
    struct Case {
        const char* name;
        double from, to;
        int n;
        std::int16_t code;
    } cases[] = {
        {"N = 1", 0, 1, 1, 20802},
        {"N = 0", 0, 1, 0, 20802},
        {"from > to", 1, 0, 10, 20803},
        {"NaN end", std::nan(""), 1, 10, 20803},
        {"infinite end", 0, std::numeric_limits<double>::infinity(), 10, 20803},
        {"N = 2", 0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::ClearError();
        FunctionSource line = graph_of([](double t) { return t; });
        RecordingSink sink;
        EXPECT_EQ(trace_curve(1, line, c.from, c.to, c.n, 0xff, 0, sink), c.code);
        EXPECT_EQ(sink.strokes.empty(), c.code != 0);
    }
}

TEST_F(CurveTracerOnGraph, FirstPassErrorAbandonsTheCurve) {
    FunctionSource failing([](double t, CurvePoint& p) {
        p = {t, t, 0};
        if (t > 0.5) core::RecordError(10414, "failed");
        return true;
    });
    RecordingSink sink;
    EXPECT_EQ(trace_curve(1, failing, 0, 1, 10, 0xff, 0, sink), 10414);
    EXPECT_TRUE(sink.strokes.empty());
}

TEST_F(CurveTracerOnGraph, FitOfAConstantGivesItsValuePlusMinusAThousandth) {
    FunctionSource constant = graph_of([](double) { return 3.0; });
    RecordingSink sink;
    EXPECT_EQ(trace_curve(1, constant, -1, 2, 16, 0xff, option_fit, sink), 0);
    EXPECT_DOUBLE_EQ(graph.grap.low[1], 2.999);
    EXPECT_DOUBLE_EQ(graph.grap.high[1], 3.001);
    EXPECT_DOUBLE_EQ(graph.grap.low[0], -1 - 0.001);
    EXPECT_DOUBLE_EQ(graph.grap.high[0], 2);
    EXPECT_FALSE(graph.grap.space_view);
}

TEST_F(CurveTracerOnGraph, FitLeavesInvalidPointsOut) {
    FunctionSource gap([](double t, CurvePoint& p) {
        p = {t, 5, 0};
        return t > 0.5;
    });
    RecordingSink sink;
    EXPECT_EQ(trace_curve(2, gap, 0, 1, 5, 0xff, option_fit, sink), 0);
    EXPECT_DOUBLE_EQ(graph.grap.low[1], 4.999); // not stretched down to a stored 0
    EXPECT_DOUBLE_EQ(graph.grap.low[0], 0.749);
}

TEST_F(CurveTracerOnGraph, PenColorIsPutBack) {
    graph.pen.color = 0x123456;
    FunctionSource line = graph_of([](double t) { return t; });
    RecordingSink sink;
    trace_curve(1, line, 0, 1, 4, 0xff, 0, sink);
    EXPECT_EQ(graph.pen.color, 0x123456u);
}

TEST_F(CurveTracerOnGraph, NothingWithoutAGraph) {
    core::set_current_graph(nullptr);
    FunctionSource line = graph_of([](double t) { return t; });
    RecordingSink sink;
    EXPECT_EQ(trace_curve(1, line, 0, 1, 1, 0xff, 3, sink), 0);
    EXPECT_TRUE(sink.strokes.empty());
    EXPECT_EQ(line.evaluations, 0);
}

} // namespace
} // namespace fenplot::draw
