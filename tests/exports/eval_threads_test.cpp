// The one promise about threads (fenplot.h, fenplot_eval.h): separate expression handles
// may be evaluated on separate threads at once, each thread with its own last error. Every
// thread must get, bit for bit, what one thread alone gets, errors included.

#include <fenplot.h>
#include <fenplot_eval.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace fenplot::testing {
namespace {

// Holds one expression with the results that a single thread got for it before the workers start.
// Workers only read it, and each handle is used by just one of them.
struct Work {
    explicit Work(const char* expression) : text(expression) {}
    const char* text;
    fenplot_expr* expr = nullptr;
    std::vector<double> expected;
    std::vector<std::int16_t> expected_status;
    int expected_code = 0;
};

TEST(EvalThreads, SeparateHandlesEvaluateOnSeparateThreadsAsOnOne) {
    constexpr std::size_t points = 4096;
    std::vector<double> x(points);
    // The points run from -2 to 2.004 and none of them is exactly 0, so index 2048, set next, is
    // the one place where x is 0.
    for (std::size_t i = 0; i < points; ++i) x[i] = -2.0 + 4.0 * double(i) / (points - 1) * 1.001;
    x[points / 2] = 0; // 1/x and ln fail there
    Work work[] = {Work("1/x + sin(3*x)"), Work("sqrt(abs(x)) * exp(-x^2)"), Work("ln(x^2) - x^3"),
                   Work("(x + 1)^4 / (x^2 + 1)")};
    for (Work& w : work) {
        int code = 0;
        w.expr = fenplot_expr_compile(nullptr, w.text, "x", nullptr, nullptr, &code);
        ASSERT_NE(w.expr, nullptr) << w.text;
        w.expected.resize(points);
        w.expected_status.resize(points);
        w.expected_code = fenplot_expr_eval_x(w.expr, x.data(), points, w.expected.data(),
                                              w.expected_status.data());
    }
    // Without a failing point in the reference, the checks of codes and last errors below would
    // cover success only.
    ASSERT_NE(work[0].expected_code, 0) << "the first expression fails at 0";

    // Each worker counts in its own slot and the slots are read after the joins, so no lock or
    // atomic is needed.
    int mismatches[std::size(work)] = {};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < std::size(work); ++t)
        threads.emplace_back([&, t] {
            const Work& w = work[t];
            std::vector<double> results(points);
            std::vector<std::int16_t> status(points);
            for (int round = 0; round < 40; ++round) {
                const int code =
                    fenplot_expr_eval_x(w.expr, x.data(), points, results.data(), status.data());
                // The last error is read before the single evaluation below, so that it belongs to
                // the array call.
                if (code != w.expected_code || fenplot_last_error_code() != w.expected_code)
                    ++mismatches[t];
                double one = 0;
                const int one_code = fenplot_expr_eval(w.expr, x[7], 0, 0, &one);
                // Comparing bytes lets identical NaNs match and tells -0 from +0, which == on
                // doubles would not.
                if (std::memcmp(results.data(), w.expected.data(), points * sizeof(double)) != 0 ||
                    status != w.expected_status)
                    ++mismatches[t];
                // A single evaluation must return as its code what the array call stored as the
                // status of that point.
                if (one_code != w.expected_status[7] ||
                    std::memcmp(&one, &w.expected[7], sizeof one) != 0)
                    ++mismatches[t];
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 0; t < std::size(work); ++t) {
        EXPECT_EQ(mismatches[t], 0) << work[t].text;
        // Handles are freed only after the joins, when no worker can still be evaluating them.
        EXPECT_EQ(fenplot_expr_free(work[t].expr), 0);
    }
}

} // namespace
} // namespace fenplot::testing
