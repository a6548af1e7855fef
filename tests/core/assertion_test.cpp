// The invariant check: active without NDEBUG (the Debug and ASan builds), where a failed
// assertion names the condition and aborts; in release builds the condition is not even
// evaluated.

#include "core/assertion.h"

#include <gtest/gtest.h>

namespace fenplot::core {
namespace {

TEST(Assertion, HoldsQuietlyAndFailsLoudlyInCheckedBuilds) {
    int evaluated = 0;
    FENPLOT_ASSERT(++evaluated == 1);
#ifdef NDEBUG
    EXPECT_EQ(evaluated, 0);
    FENPLOT_ASSERT(1 + 1 == 3);
#else
    EXPECT_EQ(evaluated, 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(FENPLOT_ASSERT(1 + 1 == 3), "assertion failed: 1 \\+ 1 == 3");
#endif
}

} // namespace
} // namespace fenplot::core
