/*
 * Exercises the heap's two artificial limits, a byte budget and a chosen failing allocation, which
 * the fixture lifts after each test so that they cannot leak into the next.
 */
#include <fenwin/heap.h>

#include <gtest/gtest.h>

namespace {

struct HeapLimits : ::testing::Test {
    void TearDown() override { fenwin::heap::reset_limits(); }
};

TEST_F(HeapLimits, BudgetBoundsBlocksAndRecoversOnRelease) {
    using namespace fenwin::heap;
    set_budget(used_memory() + 4096);
    void* a = allocate(1000);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(block_size(a), 1000u);
    // One byte too many fails without using up anything, so the exact size still fits afterwards.
    EXPECT_EQ(allocate(largest_free_block() + 1), nullptr);
    void* b = allocate(largest_free_block());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(largest_free_block(), 0u);
    EXPECT_EQ(allocate(1), nullptr);
    release(b);
    release(a);
    EXPECT_GE(largest_free_block(), 4000u);
    release(nullptr);
}

TEST_F(HeapLimits, NthAllocationFailsOnce) {
    using namespace fenwin::heap;
    // Counts from this call on and fires once: the third request fails, the fourth succeeds.
    fail_nth_allocation(3);
    void* a = allocate(8);
    void* b = allocate(8);
    void* c = allocate(8);
    void* d = allocate(8);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(d, nullptr);
    for (void* p : {a, b, d}) release(p);
}

} // namespace
